// Ideas: a public idea is readable by everyone, signed-out visitors included
// (the dashboard lists them); a private one by its Idea Contributor, its team,
// the users invited to it (the idea page shows them the invitation) and
// administrators. Queries never reach private ideas through an invitation.
#include "idea_team.h"
#include "read_rules.h"

namespace quillmere::core {

bool mayReadIdea(const api::Caller& caller, const store::Value& idea) {
  const auto* visibility = idea.find("visibility");
  bool is_public = visibility && visibility->isString() && visibility->string() == "public";
  return is_public || caller.admin || isTeamMember(caller, idea) ||
         listHoldsCaller(caller, idea, "invitedUserIds");
}

live::CollectionReadRule ideasReadRule() {
  return {
      .document = [](const api::Caller& caller, const store::Document& idea,
                     store::Store&) { return mayReadIdea(caller, idea.data); },
      .query =
          [](const api::Caller& caller, const store::Query& query, store::Store&) {
            if (caller.admin || live::hasEqualityFilter(query, "visibility", "public")) return true;
            if (!caller.signedIn()) return false;
            return live::hasEqualityFilter(query, "icUserId", caller.uid) ||
                   live::hasArrayContainsFilter(query, "executorIds", caller.uid);
          },
  };
}

}  // namespace quillmere::core
