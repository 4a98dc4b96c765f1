// The idea activity log (`activityTracker`): entries in ideas/{id}/activity,
// each followed by stamping the idea's `lastActivityAt`. Logging never fails
// its caller: a failure is logged (component "activityTracker", function
// "logActivity") and dropped, and the stamp is skipped when the entry fails.
//
// Thread-safety: functions over a Store, which is thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store.h"

namespace quillmere::city {

// The search text of an entry, from its type and payload.
std::string buildSearchableText(std::string_view type, const store::Value& payload);

void logActivity(store::Store& store, std::string_view idea_id, std::string_view type,
                 std::string_view user_id, const store::Value::Map& payload,
                 const std::optional<std::string>& searchable_text = std::nullopt);

struct TeamChange {
  std::string action;  // "joined", ...
  std::string memberId;
  std::string memberName;
};
void logTeamActivity(store::Store& store, std::string_view idea_id, std::string_view user_id,
                     const TeamChange& change);

struct CommentActivity {
  std::string id;
  std::string text;
  bool isPinned = false;
};
void logCommentActivity(store::Store& store, std::string_view idea_id, std::string_view user_id,
                        const CommentActivity& comment);

}  // namespace quillmere::city
