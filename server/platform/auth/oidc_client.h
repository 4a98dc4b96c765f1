// OidcClient: the relying-party side of OpenID Connect's authorization code
// flow with PKCE: provider discovery (cached), the authorization address and
// the code exchange with ID token validation.
//
// The ID token comes straight from the token endpoint over TLS, which OpenID
// Connect accepts in place of checking its signature; so the issuer and its
// endpoints must be https (plain http only on loopback, for local providers).
//
// Thread-safety: all methods may be called concurrently.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "account_service.h"
#include "clock.h"

namespace quillmere::auth {

struct OidcSettings {
  std::string issuer;
  std::string client_id;
  std::string client_secret;
};

struct ProviderMetadata {
  std::string issuer;
  std::string authorization_endpoint;
  std::string token_endpoint;
  bool secret_in_body = false;  // client_secret_post instead of HTTP Basic
};

// True for https addresses, and http ones on a loopback host.
bool secureEndpoint(const std::string& url);

// Checks iss, aud (and azp with several audiences), exp and nonce of an ID
// token and returns its identity. Throws AuthError("auth/invalid-credential").
GoogleIdentity validateIdToken(const std::string& jwt, const OidcSettings& settings,
                               const std::string& nonce, TimePoint now);

class OidcClient {
 public:
  OidcClient(OidcSettings settings, Clock clock);

  bool configured() const;
  // Throws AuthError("auth/network-request-failed") when the provider cannot
  // be reached or answers nonsense.
  ProviderMetadata metadata();
  std::string authorizeUrl(const std::string& redirect_uri, const std::string& state,
                           const std::string& nonce, const std::string& code_challenge);
  GoogleIdentity exchange(const std::string& code, const std::string& code_verifier,
                          const std::string& redirect_uri, const std::string& nonce);

 private:
  OidcSettings settings_;
  Clock clock_;
  std::mutex mutex_;
  std::optional<ProviderMetadata> metadata_;
  TimePoint fetched_;
};

}  // namespace quillmere::auth
