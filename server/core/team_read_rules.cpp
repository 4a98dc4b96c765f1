// What belongs to an idea's team: its tasks, and the idea's chat, typing
// status, resources and activity log. Readable by the team and by
// administrators; a query must name the idea (tasks by "ideaId", the
// subcollections by their path) so that it cannot reach another team's.
#include "idea_team.h"
#include "read_rules.h"

namespace quillmere::core {

live::CollectionReadRule tasksReadRule() {
  return {
      .document =
          [](const live::Caller& caller, const store::Document& task, store::Store& store) {
            if (caller.admin) return true;
            const auto* idea = task.data.find("ideaId");
            return idea && idea->isString() && isTeamOf(caller, idea->string(), store);
          },
      .query =
          [](const live::Caller& caller, const store::Query& query, store::Store& store) {
            if (caller.admin) return true;
            const auto* idea = live::equalityValue(query, "ideaId");
            return idea && idea->isString() && isTeamOf(caller, idea->string(), store);
          },
  };
}

live::CollectionReadRule ideaTeamSubcollectionRule() {
  return {
      .document =
          [](const live::Caller& caller, const store::Document& document, store::Store& store) {
            return caller.admin || isTeamOf(caller, parentIdeaId(document.path.parent()), store);
          },
      .query =
          [](const live::Caller& caller, const store::Query& query, store::Store& store) {
            return caller.admin || isTeamOf(caller, parentIdeaId(query.collection), store);
          },
  };
}

}  // namespace quillmere::core
