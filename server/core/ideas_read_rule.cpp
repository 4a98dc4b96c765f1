// Ideas: an idea is readable by whoever may see it (core/ideas/idea_access.h):
// a public idea by everyone, signed-out visitors included (the dashboard
// lists them); a private one by its team, the users invited to it (the idea
// page shows them the invitation) and administrators; a draft by its team and
// administrators only. Queries never reach private ideas through an
// invitation. A draft is always stored private, so a query pinned to public
// ideas cannot reach one.
#include "core/ideas/idea_access.h"
#include "read_rules.h"

namespace quillmere::core {

live::CollectionReadRule ideasReadRule() {
  return {
      .document = [](const api::Caller& caller, const store::Document& idea,
                     store::Store&) { return maySeeIdea(caller, idea.data); },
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
