// The checks every account field passes before it reaches the store, with the
// error code each breach is answered with.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::auth {

inline constexpr std::size_t kMaxEmailLength = 254;
inline constexpr std::size_t kMinPasswordLength = 6;
inline constexpr std::size_t kMaxPasswordLength = 1024;
inline constexpr std::size_t kMaxDisplayNameLength = 100;

// Trimmed and lower-cased: the form addresses are looked up by.
std::string normaliseEmail(std::string_view email);

// Throws AuthError: "auth/invalid-argument" (missing or over-long),
// "auth/invalid-email" (not a plain address: local@domain.tld, no spaces,
// quotes or control characters).
void checkEmail(std::string_view email);
// Throws AuthError: "auth/invalid-argument" (missing or over 1024 characters),
// "auth/weak-password" (under 6).
void checkPassword(std::string_view password);
// Throws AuthError("auth/invalid-argument") over 100 characters or with
// control characters.
void checkDisplayName(std::string_view name);
// Only "ic", "executor" or empty; else AuthError("auth/invalid-argument").
void checkSignUpRole(std::string_view role);

// Characters of UTF-8 text (code points), for length limits people see.
std::size_t characterCount(std::string_view text);

}  // namespace quillmere::auth
