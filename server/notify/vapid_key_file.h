// The server's VAPID key pair on disk: a PKCS#8 PEM file readable by its
// owner only, made on first start. Browsers subscribe with its public key,
// so it must stay the same for as long as their subscriptions should work.
//
// Thread-safety: call from one thread at start-up; concurrent starts of
// several processes on one folder agree on one key (the first file wins).
#pragma once

#include <filesystem>

#include "notify/web_push_crypto.h"

namespace quillmere::notify {

inline constexpr const char* kVapidKeyFileName = "vapid-private-key.pem";

// Reads the key at `file`, or creates it (mode 0600) when there is none.
// Throws std::runtime_error when the file cannot be read, written or parsed.
PushKey loadOrCreateVapidKey(const std::filesystem::path& file);

}  // namespace quillmere::notify
