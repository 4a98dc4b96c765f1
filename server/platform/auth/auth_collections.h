// The collections the account service keeps its records in. No read rule
// names them, and the backend hides them (ReadRules::hide), so no read of
// the API reaches them, nor anything below them, whoever asks.
#pragma once

#include <array>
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
// authSignInAddressFailures/{sha256(client address)}: the same per client
// address, where several server processes share the store.
inline constexpr std::string_view kSignInAddressFailures = "authSignInAddressFailures";
// authDevices/{sha256(token)}: uid, failures, expiresAt — a device (browser)
// that signed in to the account before; see AccountService::signIn.
inline constexpr std::string_view kDevices = "authDevices";
// authResetTokens/{sha256(token)}: uid, expiresAt.
inline constexpr std::string_view kResetTokens = "authResetTokens";
// authGoogleStates/{sha256(state)}: a Google sign-in waiting for its pop-up.
inline constexpr std::string_view kGoogleStates = "authGoogleStates";

inline constexpr std::array kAllCollections{kAccounts, kEmails,         kGoogleSubjects,
                                            kSessions, kSignInFailures, kSignInAddressFailures,
                                            kDevices,  kResetTokens,    kGoogleStates};

}  // namespace quillmere::auth
