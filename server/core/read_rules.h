// The read rules of the product's collections, registered at start-up.
// Collections without a rule (the push queue, password material) stay
// unreadable through the API.
#pragma once

#include "platform/live/read_rules.h"

namespace quillmere::core {

void addReadRules(live::ReadRules& rules);

live::CollectionReadRule ideasReadRule();
live::CollectionReadRule tasksReadRule();
// ideas/{id}/messages, typingUsers, activity.
live::CollectionReadRule ideaTeamSubcollectionRule();
// ideas/{id}/resources: the team, and outsiders the research lab lets in.
live::CollectionReadRule ideaResourcesRule();
live::CollectionReadRule usersReadRule();
live::CollectionReadRule notificationsReadRule();
live::CollectionReadRule proposalsReadRule();
live::CollectionReadRule commentsReadRule();
live::CollectionReadRule announcementsReadRule();
live::CollectionReadRule cityChatReadRule();
live::CollectionReadRule adminOnlyReadRule();

}  // namespace quillmere::core
