/*
 * Role checks on an idea record, shared by the idea operations and the read rules. The owner comes
 * from icUserId, the team is the owner plus executorIds, an editor must be in both editorIds and
 * executorIds, and an invitee comes from invitedUserIds. Each check is false for a caller who is
 * not signed in. maySeeIdea layers visibility on top of these roles, and the require functions
 * turn a failed check into an ops_support denial.
 */
#include "core/ideas/idea_access.h"

#include <array>
#include <string>

#include "core/ops_support/access.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core {

using ops_support::listContains;
using ops_support::textField;

std::optional<store::Document> findIdea(store::Store& store, std::string_view idea_id) {
  return ops_support::findById(store, "ideas", idea_id);
}

store::Document loadIdea(store::Store& store, std::string_view idea_id,
                         const std::string& missing_message) {
  auto idea = findIdea(store, idea_id);
  if (!idea) ops_support::throwNotFound(missing_message);
  return std::move(*idea);
}

std::string parentIdeaId(const store::CollectionPath& collection) {
  if (collection.isTopLevel()) return {};
  auto parent = collection.parent();
  return parent.parent().str() == "ideas" ? std::string(parent.id()) : std::string{};
}

bool isOwner(const api::Caller& caller, const store::Value& idea) {
  return caller.signedIn() && textField(idea, "icUserId") == caller.uid;
}

bool isEditor(const api::Caller& caller, const store::Value& idea) {
  // A former member left in editorIds keeps no rights.
  return caller.signedIn() && listContains(idea, "editorIds", caller.uid) &&
         listContains(idea, "executorIds", caller.uid);
}

bool isTeamMember(const api::Caller& caller, const store::Value& idea) {
  return isOwner(caller, idea) ||
         (caller.signedIn() && listContains(idea, "executorIds", caller.uid));
}

bool isInvited(const api::Caller& caller, const store::Value& idea) {
  return caller.signedIn() && listContains(idea, "invitedUserIds", caller.uid);
}

bool isTeamOf(const api::Caller& caller, std::string_view idea_id, store::Store& store) {
  if (!caller.signedIn()) return false;
  auto idea = findIdea(store, idea_id);
  return idea && isTeamMember(caller, idea->data);
}

bool maySeeIdea(const api::Caller& caller, const store::Value& idea) {
  // Administrators and team members pass before the draft check, so an owner still sees their
  // draft. For anyone else a draft stays hidden, even when it is public or they are invited.
  if (caller.admin || isTeamMember(caller, idea)) return true;
  // A draft is its owner's work in progress, whatever its visibility says.
  if (textField(idea, "status") == vocab::IdeaStatus::Draft) return false;
  // Any visibility value other than the Public constant leaves only invitees able to see the idea.
  return textField(idea, "visibility") == vocab::IdeaVisibility::Public || isInvited(caller, idea);
}

void requireMaySeeIdea(const api::Caller& caller, const store::Value& idea) {
  if (!maySeeIdea(caller, idea)) ops_support::throwDenied("This idea is private.");
}

bool mayReadResourceLibrary(const api::Caller& caller, const store::Value& idea) {
  if (caller.admin) return true;
  if (!caller.signedIn()) return false;
  if (isTeamMember(caller, idea)) return true;
  // Guests are turned away only after the team check, so a guest on the team keeps access. Other
  // outsiders also need researchLabVisibility.resourceLibrary to be exactly boolean true, so a
  // missing map or a non-bool value closes the library.
  if (caller.guest || !maySeeIdea(caller, idea)) return false;
  const auto* open =
      idea.find(std::array<std::string, 2>{"researchLabVisibility", "resourceLibrary"});
  return open && open->type() == store::Value::Type::kBool && open->boolean();
}

void requireOwner(const api::Caller& caller, const store::Value& idea, bool admin_allowed) {
  // admin_allowed defaults to false, so administrators pass only where a call site opts in.
  if (isOwner(caller, idea) || (admin_allowed && caller.admin)) return;
  ops_support::throwDenied("Only the Idea Contributor can do this.");
}

void requireOwnerOrEditor(const api::Caller& caller, const store::Value& idea, bool admin_allowed) {
  // Editor status also requires being an executor, so removing someone from executorIds alone
  // takes away their editing rights.
  if (isOwner(caller, idea) || isEditor(caller, idea) || (admin_allowed && caller.admin)) return;
  ops_support::throwDenied("Only the Idea Contributor or an editor can do this.");
}

void requireMember(const api::Caller& caller, const store::Value& idea) {
  if (!isTeamMember(caller, idea)) {
    ops_support::throwDenied("Only members of this idea's team can do this.");
  }
}

}  // namespace quillmere::core
