// GoogleSignIn: the three steps of signing in with Google in a pop-up.
//  begin    -> a fresh state, nonce and PKCE verifier kept (digested state as
//              the key) for 10 minutes, the provider's authorization address,
//              and a claim secret that only the interface that began holds;
//  callback -> the pop-up returns with a code: exchange it, validate the ID
//              token, find or create the account, mark the state complete;
//  finish   -> state + claim hand out the session, once.
// The session token never appears in an address or in the pop-up.
//
// Thread-safety: all methods may be called concurrently.
#pragma once

#include <functional>
#include <string>

#include "account_service.h"
#include "oidc_client.h"

namespace quillmere::auth {

class GoogleSignIn {
 public:
  static constexpr std::chrono::minutes kPendingLifetime{10};
  static constexpr std::string_view kCallbackPath = "/v1/auth/google/callback";

  // `base` gives the public address (or the server's origin) the provider
  // redirects back to.
  GoogleSignIn(store::Store& store, AccountService& accounts, OidcSettings settings,
               std::function<std::string()> base);

  struct Begun {
    std::string authorizeUrl;
    std::string state;
    std::string claim;
  };
  // Throws AuthError("auth/operation-not-allowed", 403) when no client is
  // configured, or "auth/network-request-failed".
  Begun begin();

  // Returns the error code to show in the pop-up, empty on success. Never throws.
  std::string callback(const std::string& code, const std::string& state,
                       const std::string& provider_error);

  // Throws AuthError: "auth/popup-closed-by-user" while the pop-up has not
  // completed (or the state is unknown or expired), "auth/invalid-credential"
  // for a wrong claim, or the code the callback failed with.
  SignedIn finish(const std::string& state, const std::string& claim);

 private:
  std::string redirectUri() const;

  store::Store& store_;
  AccountService& accounts_;
  OidcClient oidc_;
  std::function<std::string()> base_;
};

}  // namespace quillmere::auth
