// NewAccount: what the account service knows of an account at its first
// sign-in of a kind, handed to whoever writes the account's profile. The
// account service itself never writes `users` documents.
#pragma once

#include <functional>
#include <string>

#include "platform/store/store.h"

namespace quillmere::auth {

enum class SignInKind { kPassword, kGoogle, kAnonymous };

struct NewAccount {
  std::string uid;
  SignInKind kind = SignInKind::kPassword;
  std::string email;        // as entered, or the provider's (may be empty)
  std::string displayName;  // as entered, or the provider's (may be empty)
  std::string role;         // e-mail sign-up only: "ic", "executor" or empty
  std::string photoUrl;     // Google only: the provider's picture (may be empty)
};

// Writes the profile when none exists yet; must leave an existing one alone.
// Throws store::StoreError on failure (the sign-in then fails as a whole).
using ProfileCreator = std::function<void(store::Store&, const NewAccount&)>;

}  // namespace quillmere::auth
