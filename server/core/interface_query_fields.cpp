#include "interface_query_fields.h"

namespace quillmere::core {

std::set<std::string, std::less<>> interfaceQueryFields() {
  return {
      // ideas: profile, dashboard and public lists with their filters
      "icUserId",
      "status",
      "visibility",
      "progressStage",
      "commitmentRequired",
      "joinability",
      "createdAt",
      "deadline",
      // tasks, comments, notifications
      "ideaId",
      "timestamp",
      "userId",
      // collaboration proposals: a viewer's own proposals to an idea, followed live
      "toIdeaId",
      "proposingIcId",
      // people: by username, the search by role and commitment
      "username",
      "role",
      "commitment",
  };
}

}  // namespace quillmere::core
