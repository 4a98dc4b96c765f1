// Pieces shared by the idea operation files: paths, links, message parts,
// the welcome task and the per-group registration functions (who may see
// and change an idea: idea_access.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/ops/operations.h"
#include "platform/store/store.h"

namespace quillmere::core::ideas {

store::DocumentPath ideaPath(std::string_view idea_id);
// "/idea/" + id.
std::string ideaLink(std::string_view idea_id);
// The idea's title in double quotes.
std::string quotedTitle(const store::Value& idea);

// The task written whenever someone becomes an executor by joining or accepting.
store::Value::Map welcomeTask(std::string_view idea_id, std::string_view uid);
inline constexpr std::string_view kWelcomeTaskText =
    "Welcome to the team! Please introduce yourself in the Team Discussion channel.";

// researchLabVisibility at creation: everything shown.
store::Value::Map defaultResearchLabVisibility();

// Sets `keywords` in an idea write to the search prefixes of the idea's
// title, overview and domains (`skillsRequired`) as the write leaves them,
// when the write carries one of these. `stored`: the idea before the write
// (an empty map for a new idea).
void refreshKeywords(const store::Value& stored, store::Value::Map& fields);

// `maxTeamSize`, 25 when missing.
std::int64_t maxTeamSizeOf(const store::Value& idea);
std::size_t listSize(const store::Value& record, std::string_view field);

// The owner's active ideas (`status` "active").
store::Query activeIdeasOf(const std::string& uid);

// Refuses, with the behaviour's message, when `uid` already owns the most
// active ideas an account may have (5). Counted inside the transaction, so two
// writes racing past the limit conflict and the later one is retried against
// the new count. Returns how many active ideas `uid` owns.
std::size_t requireRoomForAnotherActiveIdea(store::Transaction& tx, const std::string& uid);

// Removes the idea with its comments, resources, chat, typing marks, tasks,
// the notifications linking to it and its collaboration proposals (each kind
// in batches of at most 500; a failing kind is logged and the rest go on).
// The idea document goes last and its failure is thrown.
void deleteIdeaWithDependents(store::Store& store, const store::Document& idea);

void addPublishOperations(ops::Operations& ops);
void addUpdateOperations(ops::Operations& ops);
void addDeleteOperations(ops::Operations& ops);
void addVoteOperations(ops::Operations& ops);
void addMembershipOperations(ops::Operations& ops);
void addPlanOperations(ops::Operations& ops);
void addFinancialsOperations(ops::Operations& ops);

}  // namespace quillmere::core::ideas
