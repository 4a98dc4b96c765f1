/*
 * Validates and stores browser Web Push subscriptions. parsePushSubscription checks a decoded JSON
 * record field by field: isAllowedEndpoint (built on urlOrigin and the host helpers) checks the
 * endpoint, and decodeKey plus a curve check handle the keys. toToken turns the result back into
 * JSON text, and subscriptionFromToken reverses that, turning any failure into nullopt.
 */
#include "notify/push_subscription.h"

#include <algorithm>
#include <cctype>

#include "notify/vapid.h"
#include "notify/web_push_crypto.h"
#include "platform/auth/secrets.h"
#include "platform/store/value_json.h"

namespace quillmere::notify {
namespace {

using store::Value;

std::string_view hostOf(std::string_view origin) {
  auto host = origin.substr(origin.find("://") + 3);
  if (host.starts_with('[')) return host.substr(0, host.find(']') + 1);
  return host.substr(0, host.find(':'));
}

bool isLoopbackHost(std::string_view host) {
  return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// Decodes keys.<name> from base64url and requires exactly size raw bytes, so the 65-byte and
// 16-byte keys reach the crypto code already sized.
std::string decodeKey(const Value::Map& keys, std::string_view name, std::size_t size) {
  auto it = keys.find(std::string(name));
  if (it == keys.end() || !it->second.isString()) {
    throw SubscriptionError("The subscription has no keys." + std::string(name) + ".");
  }
  std::string raw;
  try {
    raw = auth::base64UrlDecode(it->second.string());
  } catch (const std::exception&) {
    throw SubscriptionError("keys." + std::string(name) + " is not base64url.");
  }
  if (raw.size() != size) {
    throw SubscriptionError("keys." + std::string(name) + " must hold " + std::to_string(size) +
                            " bytes.");
  }
  return raw;
}

}  // namespace

// Keys are held raw and re-encoded as base64url here, so the token has the same shape
// parsePushSubscription accepts; expirationTime is not kept.
std::string PushSubscription::toToken() const {
  return store::encodeJson(Value::Map{{"endpoint", endpoint},
                                      {"keys", Value::Map{{"p256dh", auth::base64UrlEncode(p256dh)},
                                                          {"auth", auth::base64UrlEncode(auth)}}}});
}

bool isAllowedEndpoint(std::string_view endpoint, bool allow_loopback_http) {
  if (endpoint.size() > kMaxEndpointBytes) return false;
  // Rejects spaces, control bytes and any byte from 0x7f up; the unsigned char parameter makes
  // UTF-8 bytes compare high instead of negative.
  if (std::ranges::any_of(endpoint, [](unsigned char c) { return c <= ' ' || c >= 0x7f; })) {
    return false;
  }
  auto origin = urlOrigin(endpoint);
  if (!origin) return false;
  if (origin->starts_with("https://")) return true;
  return allow_loopback_http && isLoopbackHost(hostOf(*origin));
}

PushSubscription parsePushSubscription(const Value& value, bool allow_loopback_http) {
  if (!value.isMap()) throw SubscriptionError("The subscription must be a record.");
  const auto& fields = value.map();
  // Any field other than the three named makes the record invalid, so a misspelt field is reported
  // rather than ignored.
  for (const auto& [name, field] : fields) {
    if (name != "endpoint" && name != "keys" && name != "expirationTime") {
      throw SubscriptionError("The subscription has an unknown field \"" + name + "\".");
    }
  }
  const auto* endpoint = value.find("endpoint");
  if (!endpoint || !endpoint->isString() ||
      !isAllowedEndpoint(endpoint->string(), allow_loopback_http)) {
    throw SubscriptionError("The subscription's endpoint must be an https address.");
  }
  const auto* keys = value.find("keys");
  if (!keys || !keys->isMap()) throw SubscriptionError("The subscription has no keys.");
  // Braced initialisation evaluates left to right, so a bad p256dh is reported before a bad auth.
  PushSubscription subscription{endpoint->string(),
                                decodeKey(keys->map(), "p256dh", kPushPublicKeyBytes),
                                decodeKey(keys->map(), "auth", kPushAuthSecretBytes)};
  try {
    PushKey::fromPublicBytes(subscription.p256dh);
  } catch (const PushCryptoError&) {
    throw SubscriptionError("keys.p256dh is not a P-256 public key.");
  }
  return subscription;
}

// Catches every std::exception, so malformed JSON and a failed check both come back as nullopt.
std::optional<PushSubscription> subscriptionFromToken(std::string_view token,
                                                      bool allow_loopback_http) {
  try {
    return parsePushSubscription(store::decodeJson(token), allow_loopback_http);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace quillmere::notify
