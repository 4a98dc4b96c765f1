// The collections the account service keeps its records in. No read rule
// names them, so the API never exposes them (deny by default).
#pragma once

#include <string_view>

namespace quillmere::auth {

// authAccounts/{uid}: email (as entered), emailKey (normalised), displayName,
// provider ("password" | "google" | "anonymous"), passwordHash, createdAt.
inline constexpr std::string_view kAccounts = "authAccounts";
// authEmails/{sha256(emailKey)}: {uid} — one password account per address.
inline constexpr std::string_view kEmails = "authEmails";
// authGoogleSubjects/{sha256(sub)}: {uid} — the account linked to a Google subject.
inline constexpr std::string_view kGoogleSubjects = "authGoogleSubjects";
// authSessions/{sha256(token)}: uid, anonymous, createdAt, expiresAt.
inline constexpr std::string_view kSessions = "authSessions";
// authSignInFailures/{sha256(emailKey)}: failures (timestamps of the latest
// failed sign-ins), where several server processes share the store.
inline constexpr std::string_view kSignInFailures = "authSignInFailures";
// authResetTokens/{sha256(token)}: uid, expiresAt.
inline constexpr std::string_view kResetTokens = "authResetTokens";
// authGoogleStates/{sha256(state)}: a Google sign-in waiting for its pop-up.
inline constexpr std::string_view kGoogleStates = "authGoogleStates";

}  // namespace quillmere::auth
