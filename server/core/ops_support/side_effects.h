// Side effects of operations: in-app notifications and push messages, run
// after the main write, and experience points, written in the same
// transaction as the work that earns them. The backend owns one set
// and passes it to every call (ops::CallContext::effects); the modules that
// own an effect install it there (installNotifications,
// installExperienceAwards, installPushQueue), so the callers need not know
// them and the order of installation does not matter.
//
// Defaults: addNotification writes the plain notification document (the
// shape of notificationRecord); awardXp, queuePushNotification, endSessions
// and removeSignIn do nothing.
// A failing notification or push never undoes the main write: callers use
// runSideEffect, which logs and swallows the failure.
//
// Thread-safety: install the effects before the server starts; they are then
// read concurrently.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ops/operations.h"
#include "platform/store/store.h"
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

// Writes the plain notification document; returns its id.
std::string writeNotification(const ops::CallContext& ctx, const NotificationRequest& request);

}  // namespace quillmere::core::ops_support

namespace quillmere::ops {

struct SideEffects {
  // Returns the new notification's id.
  std::function<std::string(const CallContext&, const core::ops_support::NotificationRequest&)>
      addNotification = core::ops_support::writeNotification;
  // Adds the awards to the profiles inside the caller's transaction, so the
  // points commit with the work that earned them or not at all. Reads every
  // profile first, then writes: call it after the transaction's own reads and
  // before its own writes.
  std::function<void(store::Transaction&, const std::vector<core::ops_support::XpAward>&)> awardXp =
      [](store::Transaction&, const std::vector<core::ops_support::XpAward>&) {};
  std::function<void(const CallContext&, const core::ops_support::PushRequest&)>
      queuePushNotification = [](const CallContext&, const core::ops_support::PushRequest&) {};
  // Ends every session of the account, which signs its live connections out
  // at once; the backend installs it over its account service.
  std::function<void(const std::string& uid)> endSessions = [](const std::string&) {};
  // Removes the account's sign-in records and ends its sessions.
  std::function<void(const std::string& uid)> removeSignIn = [](const std::string&) {};
};

}  // namespace quillmere::ops

namespace quillmere::core::ops_support {

using ops::SideEffects;

// The stored notification fields: userId, actorId, type, message, link,
// isRead false, timestamp now (ISO text).
store::Value::Map notificationRecord(const NotificationRequest& request);

// Runs `effect`, logging (never raising) a failure as `what`.
void runSideEffect(std::string_view what, const std::function<void()>& effect);

}  // namespace quillmere::core::ops_support
