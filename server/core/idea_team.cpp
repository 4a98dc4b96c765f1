/*
 * Answers team questions about an idea record. The owner in icUserId or any uid in the executorIds
 * list counts, and a caller who is not signed in never does. findIdea reads ideas/<id>: it returns
 * nullopt for an empty id or one the store rejects as an invalid argument, and rethrows every
 * other store error. isTeamOf combines the lookup with the membership test.
 */
#include "idea_team.h"

#include "platform/store/store_error.h"

namespace quillmere::core {

bool listHoldsCaller(const api::Caller& caller, const store::Value& idea, std::string_view field) {
  if (!caller.signedIn()) return false;
  const auto* members = idea.find(field);
  if (!members || !members->isList()) return false;
  for (const auto& member : members->list()) {
    if (member.isString() && member.string() == caller.uid) return true;
  }
  return false;
}

bool isTeamMember(const api::Caller& caller, const store::Value& idea) {
  if (!caller.signedIn()) return false;
  if (const auto* owner = idea.find("icUserId"); owner && owner->isString()) {
    if (owner->string() == caller.uid) return true;
  }
  return listHoldsCaller(caller, idea, "executorIds");
}

std::optional<store::Document> findIdea(std::string_view idea_id, store::Store& store) {
  if (idea_id.empty()) return std::nullopt;
  try {
    return store.get(store::CollectionPath::parse("ideas").document(idea_id));
  } catch (const store::StoreError& error) {
    if (error.code() == store::ErrorCode::kInvalidArgument) return std::nullopt;
    throw;
  }
}

bool isTeamOf(const api::Caller& caller, std::string_view idea_id, store::Store& store) {
  if (!caller.signedIn()) return false;
  auto idea = findIdea(idea_id, store);
  return idea && isTeamMember(caller, idea->data);
}

std::string parentIdeaId(const store::CollectionPath& collection) {
  if (collection.isTopLevel()) return {};
  auto parent = collection.parent();
  // For the collection ideas/abc/tasks the parent document is ideas/abc, whose collection is
  // ideas, giving abc; tasks/x/comments gives an empty string.
  return parent.parent().str() == "ideas" ? std::string(parent.id()) : std::string{};
}

}  // namespace quillmere::core
