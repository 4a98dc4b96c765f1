// What belongs to an idea's team: its tasks, and the idea's chat, typing
// status, resources and activity log. Readable by the team and by
// administrators; a query must name the idea (tasks by "ideaId" with "==", or
// with "in" listing only ideas of the caller's teams, as the dashboard counts
// them; the subcollections by their path) so that it cannot reach another
// team's.
// The resource library is also open to signed-in (not anonymous) outsiders
// who may read the idea when its Idea Contributor made the research lab's
// resource tab visible (`researchLabVisibility.resourceLibrary`).
#include <algorithm>
#include <string>

#include "core/ideas/idea_access.h"
#include "read_rules.h"

namespace quillmere::core {
namespace {

// The idea is read once for the whole check.
bool mayReadResources(const api::Caller& caller, std::string_view idea_id, store::Store& store) {
  if (caller.admin) return true;
  if (!caller.signedIn()) return false;
  auto idea = findIdea(store, idea_id);
  return idea && mayReadResourceLibrary(caller, idea->data);
}

}  // namespace

live::CollectionReadRule tasksReadRule() {
  return {
      .document =
          [](const api::Caller& caller, const store::Document& task, store::Store& store) {
            if (caller.admin) return true;
            const auto* idea = task.data.find("ideaId");
            return idea && idea->isString() && isTeamOf(caller, idea->string(), store);
          },
      .query =
          [](const api::Caller& caller, const store::Query& query, store::Store& store) {
            if (caller.admin) return true;
            auto onTeam = [&](const store::Value& idea) {
              return idea.isString() && isTeamOf(caller, idea.string(), store);
            };
            if (const auto* idea = live::equalityValue(query, "ideaId")) return onTeam(*idea);
            const auto* ideas = live::inValues(query, "ideaId");
            return ideas && !ideas->empty() && std::ranges::all_of(*ideas, onTeam);
          },
  };
}

live::CollectionReadRule ideaTeamSubcollectionRule() {
  return {
      .document =
          [](const api::Caller& caller, const store::Document& document, store::Store& store) {
            return caller.admin || isTeamOf(caller, parentIdeaId(document.path.parent()), store);
          },
      .query =
          [](const api::Caller& caller, const store::Query& query, store::Store& store) {
            return caller.admin || isTeamOf(caller, parentIdeaId(query.collection), store);
          },
  };
}

live::CollectionReadRule ideaResourcesRule() {
  return {
      .document =
          [](const api::Caller& caller, const store::Document& document, store::Store& store) {
            return mayReadResources(caller, parentIdeaId(document.path.parent()), store);
          },
      .query =
          [](const api::Caller& caller, const store::Query& query, store::Store& store) {
            return mayReadResources(caller, parentIdeaId(query.collection), store);
          },
  };
}

}  // namespace quillmere::core
