// The operations that connect a person's devices to push delivery: the key
// browsers subscribe with, storing and removing the caller's own
// subscription, and the person's switch for system notifications (off:
// nothing is queued for them).
//
// Thread-safety: operations run concurrently; `public_key` must be safe to
// call from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ops/operations.h"

namespace quillmere::notify {

// The profile field of the switch; absent means on.
inline constexpr std::string_view kSystemNotificationsField = "systemNotificationsEnabled";

struct PushOperationSettings {
  // The VAPID public key (base64url), or "" while delivery is off.
  std::function<std::string()> public_key;
  bool allow_loopback_endpoints = false;
};

void addPushOperations(ops::Operations& ops, PushOperationSettings settings);

}  // namespace quillmere::notify
