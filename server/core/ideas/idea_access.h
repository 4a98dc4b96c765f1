// Who may see and change an idea, and loading one: the rules that the idea
// operations, the read rules of ideas and of what hangs off them (tasks,
// chat, resources, comments), and the AI operations share.
//
// Roles: the Idea Contributor (`icUserId`) owns the idea; the team is the
// owner and the executors (`executorIds`); an editor is an executor named in
// `editorIds`; an invitee is named in `invitedUserIds`.
//
// Who may see an idea (read it, and so vote on, flag, comment on or join it):
// administrators and the team always; a draft nobody else; otherwise anyone
// when it is public, and an invitee when it is private (the idea page shows
// the invitation).
//
// Thread-safety: pure functions over the given records and store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/api/caller.h"
#include "platform/store/store.h"

namespace quillmere::core {

// The idea `idea_id`; nullopt when it does not exist or the id is not a
// valid document id.
std::optional<store::Document> findIdea(store::Store& store, std::string_view idea_id);
// The idea, or OperationError(not-found, `missing_message`).
store::Document loadIdea(store::Store& store, std::string_view idea_id,
                         const std::string& missing_message);
// The idea a collection ideas/{id}/... belongs to; empty for any other.
std::string parentIdeaId(const store::CollectionPath& collection);

bool isOwner(const api::Caller& caller, const store::Value& idea);
// In `editorIds` and still an executor.
bool isEditor(const api::Caller& caller, const store::Value& idea);
// The owner or an executor.
bool isTeamMember(const api::Caller& caller, const store::Value& idea);
bool isInvited(const api::Caller& caller, const store::Value& idea);
// Whether the caller is on the team of the idea `idea_id` (false when it
// does not exist or the id is not a valid document id).
bool isTeamOf(const api::Caller& caller, std::string_view idea_id, store::Store& store);

// Whether the caller may see the idea (the rule above).
bool maySeeIdea(const api::Caller& caller, const store::Value& idea);
// Refuses with permission-denied unless maySeeIdea.
void requireMaySeeIdea(const api::Caller& caller, const store::Value& idea);

// The idea's owner; administrators too when `admin_allowed`.
void requireOwner(const api::Caller& caller, const store::Value& idea, bool admin_allowed = false);
// The owner or an editor; administrators too when `admin_allowed`.
void requireOwnerOrEditor(const api::Caller& caller, const store::Value& idea,
                          bool admin_allowed = false);
// Whether the caller may read the idea's resource library (and so upvote its
// entries): administrators and the team always; signed-in, not anonymous
// outsiders who may see the idea while its Idea Contributor keeps the
// research lab's resource tab open (`researchLabVisibility.resourceLibrary`).
bool mayReadResourceLibrary(const api::Caller& caller, const store::Value& idea);

// A member of the idea's team.
void requireMember(const api::Caller& caller, const store::Value& idea);

}  // namespace quillmere::core
