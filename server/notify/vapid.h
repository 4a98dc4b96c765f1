// Application-server identification for Web Push (VAPID): a short-lived
// ES256 JSON Web Token naming the push service's origin as its audience and
// a contact as its subject, sent with the server's public key in the
// Authorization header of every delivery.
//
// Thread-safety: pure functions over an immutable key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "notify/web_push_crypto.h"

namespace quillmere::notify {

// The origin ("https://host[:port]") of an absolute http(s) URL, or nullopt.
std::optional<std::string> urlOrigin(std::string_view url);

// The signed token for `audience` (an origin), expiring at `expires`
// (seconds since the epoch; push services accept at most 24 hours ahead).
std::string vapidToken(const PushKey& key, std::string_view audience, std::string_view subject,
                       std::int64_t expires);

// "vapid t=<token>, k=<public key, base64url>".
std::string vapidAuthorization(const PushKey& key, std::string_view audience,
                               std::string_view subject, std::int64_t expires);

}  // namespace quillmere::notify
