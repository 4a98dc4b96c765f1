// Who belongs to an idea's team, for the read rules of the idea and of what
// hangs off it (tasks, chat, resources, activity).
#pragma once

#include <optional>
#include <string_view>

#include "platform/api/caller.h"
#include "platform/store/store.h"

namespace quillmere::core {

// The Idea Contributor (`icUserId`) or an executor (`executorIds`).
bool isTeamMember(const api::Caller& caller, const store::Value& idea);

// Whether the list `field` of the idea holds the signed-in caller.
bool listHoldsCaller(const api::Caller& caller, const store::Value& idea, std::string_view field);

// The idea `idea_id`; nullopt when it does not exist or the id is not a
// valid document id.
std::optional<store::Document> findIdea(std::string_view idea_id, store::Store& store);

// Whether the caller is on the team of the idea `idea_id` (false when it does
// not exist or the id is not a valid document id).
bool isTeamOf(const api::Caller& caller, std::string_view idea_id, store::Store& store);

// The idea a collection ideas/{id}/... belongs to; empty for any other.
std::string parentIdeaId(const store::CollectionPath& collection);

}  // namespace quillmere::core
