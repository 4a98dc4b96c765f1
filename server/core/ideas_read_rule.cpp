// Ideas: a public idea is readable by everyone, signed-out visitors included
// (the dashboard lists them); a private one by its Idea Contributor, its team,
// the users invited to it (the idea page shows them the invitation) and
// administrators. Queries never reach private ideas through an invitation.
#include "idea_team.h"
#include "read_rules.h"

namespace quillmere::core {

live::CollectionReadRule ideasReadRule() {
  return {
      .document =
          [](const live::Caller& caller, const store::Document& idea, store::Store&) {
            const auto* visibility = idea.data.find("visibility");
            bool is_public =
                visibility && visibility->isString() && visibility->string() == "public";
            return is_public || caller.admin || isTeamMember(caller, idea.data) ||
                   listHoldsCaller(caller, idea.data, "invitedUserIds");
          },
      .query =
          [](const live::Caller& caller, const store::Query& query, store::Store&) {
            if (caller.admin || live::hasEqualityFilter(query, "visibility", "public")) return true;
            if (!caller.signedIn()) return false;
            return live::hasEqualityFilter(query, "icUserId", caller.uid) ||
                   live::hasArrayContainsFilter(query, "executorIds", caller.uid);
          },
  };
}

}  // namespace quillmere::core
