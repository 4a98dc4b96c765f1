// The push queue: for the notification kinds that are delivered outside the
// window, a push request document in `push-notifications` ("pending"), which
// a separate delivery process sends to the recipient's device. The text of a
// push is fixed per kind and never carries the notification's own message.
//
// Queueing never fails its caller: every failure is logged and dropped.
//
// Thread-safety: functions over a Store, which is thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ops_support/side_effects.h"
#include "platform/ops/operations.h"
#include "platform/store/store.h"

namespace quillmere::notify {

inline constexpr std::string_view kPushIcon = "/icons/android-launchericon-192-192.png";
inline constexpr std::string_view kPushBadge = "/icons/android-launchericon-48-48.png";

struct PushTemplate {
  std::string_view title;
  std::string_view body;
  std::string_view tag;
};

// Whether a push is prepared for `type` (13 of the notification kinds).
bool isPushEnabled(std::string_view type);
// The template of `type`; the general one for an unknown kind.
PushTemplate pushTemplate(std::string_view type);

// The push request for the recipient (every field but createdAt and status),
// or nullopt when the kind does not push, the recipient has no profile, no
// `fcmToken` or turned system notifications off (`systemNotificationsEnabled`
// false), or preparing fails (logged). `message` is accepted and unused.
std::optional<store::Value::Map> preparePushNotification(
    store::Store& store, std::string_view user_id, std::string_view type, std::string_view link,
    std::string_view message, const store::Value::Map& extra);

// Prepares and, when a request results, adds it with createdAt now (ISO text)
// and status "pending". Never throws.
void queuePushNotification(store::Store& store, std::string_view user_id, std::string_view type,
                           std::string_view link, std::string_view message,
                           const store::Value::Map& extra);

// Makes queuePushNotification the push side effect of `effects`. Registers no
// operation: only the server's own operations queue pushes.
void installPushQueue(core::ops_support::SideEffects& effects);

}  // namespace quillmere::notify
