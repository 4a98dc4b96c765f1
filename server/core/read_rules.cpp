#include "read_rules.h"

namespace quillmere::core {

void addReadRules(live::ReadRules& rules) {
  rules.add("ideas", ideasReadRule());
  rules.add("tasks", tasksReadRule());
  for (const char* team_only : {"messages", "typingUsers", "activity"}) {
    rules.add(team_only, ideaTeamSubcollectionRule());
  }
  rules.add("resources", ideaResourcesRule());
  rules.add("comments", commentsReadRule());
  rules.add("users", usersReadRule());
  rules.add("notifications", notificationsReadRule());
  rules.add("collaborationProposals", proposalsReadRule());
  rules.add("announcements", announcementsReadRule());
  rules.add("global-chat", cityChatReadRule());
  rules.add("analytics_events", adminOnlyReadRule());

  // What the rules above decide by: the idea's team, invitations, visibility
  // and status (tasks, chat, resources, comments and proposals follow their
  // idea), and a profile's standing. Live listeners are checked again after
  // any commit that changes one of these.
  rules.addAccessFields("ideas",
                        {"icUserId", "executorIds", "editorIds", "invitedUserIds", "visibility",
                         "isConfidential", "status", "researchLabVisibility"});
  rules.addAccessFields("users", {"isAdmin", "isBanned"});
}

}  // namespace quillmere::core
