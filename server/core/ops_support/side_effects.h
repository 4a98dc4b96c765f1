// Side effects that operations run after their main write: in-app
// notifications, experience points, push messages. The operations call them
// through these hooks so the modules that own them (notifications, XP, push)
// can be joined without touching the callers: set the hook once before the
// server starts.
//
// Defaults: addNotification writes the plain notification document (the
// shape of notificationRecord); awardXpAndCheckBadges and queuePushNotification
// do nothing. A failing hook never undoes the main write: callers use
// runSideEffect, which logs and swallows the failure.
//
// Thread-safety: set the hooks before the server starts; they are then read
// concurrently.
#pragma once

#include <functional>
#include <string>

#include "platform/ops/operations.h"
#include "platform/store/value.h"

namespace quillmere::core::ops_support {

struct NotificationRequest {
  std::string userId;   // recipient
  std::string actorId;  // who caused it
  std::string type;     // a vocab::NotificationType value
  std::string message;
  std::string link;
  store::Value::Map extra;  // extra data for the push message
};

struct XpAward {
  std::string userId;
  int amount = 0;
  bool checkVisionary = false;  // the Visionary badge test (first idea)
};

struct PushRequest {
  std::string userId;
  std::string type;
  std::string link;
  std::string message;
  store::Value::Map extra;
};

struct SideEffects {
  // Returns the new notification's id.
  std::function<std::string(const ops::CallContext&, const NotificationRequest&)> addNotification;
  std::function<void(const ops::CallContext&, const XpAward&)> awardXpAndCheckBadges;
  std::function<void(const ops::CallContext&, const PushRequest&)> queuePushNotification;
};

// The process-wide hooks (initialised with the defaults above).
SideEffects& sideEffects();

// The stored notification fields: userId, actorId, type, message, link,
// isRead false, timestamp now (ISO text).
store::Value::Map notificationRecord(const NotificationRequest& request);

// Runs `effect`, logging (never raising) a failure as `what`.
void runSideEffect(std::string_view what, const std::function<void()>& effect);

}  // namespace quillmere::core::ops_support
