// What hangs below an idea: public comments, the team chat's pin, stars,
// reactions and typing indicator, and the idea's resource library.
//
// Access: comments from any signed-in account (not a guest) that can see the
// idea and is not restricted from commenting; chat changes by the idea's team
// (pinning by the Idea Contributor or an editor); the library filled and
// edited by the Idea Contributor, editors and administrators (a resource's
// adder, while on the team, may edit or delete it) and upvoted by whoever may
// read it (the team and administrators).
#pragma once

#include "platform/ops/operations.h"

namespace quillmere::core {

void addDiscussionOperations(ops::Operations& ops);

namespace discussion {
void addCommentAndChatOperations(ops::Operations& ops);
void addResourceOperations(ops::Operations& ops);
void addTeamChatOperations(ops::Operations& ops);
}  // namespace discussion

}  // namespace quillmere::core
