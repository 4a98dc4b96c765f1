/*
 * Builds VAPID identification: urlOrigin derives a push endpoint's origin, vapidToken signs an
 * ES256 JWT naming it, and vapidAuthorization pairs that token with the server's public key.
 */
#include "notify/vapid.h"

#include "platform/auth/secrets.h"
#include "platform/store/value.h"
#include "platform/store/value_json.h"

namespace quillmere::notify {

std::optional<std::string> urlOrigin(std::string_view url) {
  auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::nullopt;
  auto scheme = url.substr(0, scheme_end);
  if (scheme != "https" && scheme != "http") return std::nullopt;
  auto host_end = url.find_first_of("/?#", scheme_end + 3);
  auto origin = url.substr(0, host_end);
  if (origin.size() == scheme_end + 3 || origin.find('@') != std::string_view::npos) {
    return std::nullopt;  // no host, or credentials in the address
  }
  return std::string(origin);
}

std::string vapidToken(const PushKey& key, std::string_view audience, std::string_view subject,
                       std::int64_t expires) {
  using auth::base64UrlEncode;
  std::string header = base64UrlEncode(R"({"typ":"JWT","alg":"ES256"})");
  store::Value claims = store::Value::Map{
      {"aud", std::string(audience)}, {"exp", expires}, {"sub", std::string(subject)}};
  // The JWT signing input is base64url(header) "." base64url(claims); signEs256 returns the
  // 64-byte r || s form JWTs expect, not DER.
  std::string signing_input = header + "." + base64UrlEncode(store::encodeJson(claims));
  return signing_input + "." + base64UrlEncode(signEs256(key, signing_input));
}

std::string vapidAuthorization(const PushKey& key, std::string_view audience,
                               std::string_view subject, std::int64_t expires) {
  return "vapid t=" + vapidToken(key, audience, subject, expires) +
         ", k=" + auth::base64UrlEncode(key.publicBytes());
}

}  // namespace quillmere::notify
