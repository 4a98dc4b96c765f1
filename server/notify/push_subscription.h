// A browser's Web Push subscription as the server keeps it in a profile's
// `fcmToken`: the push service's endpoint and the browser's message keys,
// stored as compact JSON text so the queue copies it like any token.
//
// Only well-formed subscriptions are accepted: an https endpoint (plain http
// only on a loopback host, and only where allowed), a 65-byte P-256 point and
// a 16-byte auth secret, both base64url.
//
// Thread-safety: value types and pure functions.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/store/value.h"

namespace quillmere::notify {

inline constexpr std::size_t kMaxEndpointBytes = 2048;

struct PushSubscription {
  std::string endpoint;
  std::string p256dh;  // raw 65 bytes
  std::string auth;    // raw 16 bytes

  // {"endpoint":...,"keys":{"p256dh":...,"auth":...}} (keys base64url).
  std::string toToken() const;
};

struct SubscriptionError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// From the subscription's JSON shape (`endpoint`, `keys.p256dh`,
// `keys.auth`; `expirationTime` is accepted and ignored). Throws
// SubscriptionError saying what is wrong.
PushSubscription parsePushSubscription(const store::Value& value, bool allow_loopback_http);

// From a stored `fcmToken`; nullopt when the text is not a subscription
// (an older device token, or damage).
std::optional<PushSubscription> subscriptionFromToken(std::string_view token,
                                                      bool allow_loopback_http);

// Whether `endpoint` may receive pushes: https with a host, or http on a
// loopback host when allowed; no credentials, at most kMaxEndpointBytes.
bool isAllowedEndpoint(std::string_view endpoint, bool allow_loopback_http);

}  // namespace quillmere::notify
