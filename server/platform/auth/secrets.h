// The cryptography of accounts: password hashes (argon2id), random tokens
// and the digests under which tokens are stored. Everything uses libsodium.
//
// Thread-safety: all functions may run concurrently.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::auth {

// Initialises libsodium once; throws std::runtime_error when it cannot.
void initSodium();

// An argon2id hash string (salt and parameters included), at the cost
// recommended for interactive logins (m = 19 MiB, t = 2, p = 1).
std::string hashPassword(std::string_view password);
// True when `password` matches `hash`; false for a malformed hash.
bool verifyPassword(std::string_view password, const std::string& hash);

// 32 random bytes as unpadded base64url (43 characters).
std::string randomToken();
// Fewer random bytes in the same form, for identifiers that need not be secret.
std::string randomToken(std::size_t bytes);

// SHA-256 of `text` as 64 lower-case hex digits: how tokens are stored.
std::string sha256Hex(std::string_view text);
// SHA-256 of `text` as unpadded base64url (the PKCE S256 challenge).
std::string sha256Base64Url(std::string_view text);

// Unpadded base64url encoding and its inverse (nullopt-like: throws
// std::invalid_argument on malformed input).
std::string base64UrlEncode(std::string_view bytes);
std::string base64UrlDecode(std::string_view text);

// Whether `text` could be a token made by randomToken() (cheap shape check
// before any lookup).
bool looksLikeToken(std::string_view text);

}  // namespace quillmere::auth
