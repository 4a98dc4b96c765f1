/*
 * Implements the relying-party side of Google sign-in over OpenID Connect. OidcClient::metadata
 * fetches and caches the provider's discovery document under a mutex. authorizeUrl builds the
 * browser redirect from that document. exchange posts the authorization code and PKCE verifier to
 * the token endpoint, then hands the returned ID token to validateIdToken. Provider failures
 * become AuthErrors: unreachable (502) when the provider cannot be reached or answers nonsense,
 * refused (401) when its answers fail the checks; both log their reason only on the server.
 */
#include "oidc_client.h"

#include <spdlog/spdlog.h>

#include "auth_error.h"
#include "http_fetch.h"
#include "platform/store/value_json.h"
#include "secrets.h"

namespace quillmere::auth {
namespace {

using store::Value;
namespace http = boost::beast::http;

// Discovery results are reused for 24 hours. kClockSkew tolerates up to a minute of clock
// difference when exp is checked.
constexpr std::chrono::hours kMetadataLifetime{24};
constexpr std::chrono::seconds kClockSkew{60};

[[noreturn]] void unreachable(const std::string& why) {
  spdlog::warn("auth: OpenID Connect provider: {}", why);
  throw AuthError("auth/network-request-failed", "The Google sign-in service cannot be reached.",
                  http::status::bad_gateway);
}

[[noreturn]] void refused(const std::string& why) {
  spdlog::warn("auth: Google sign-in refused: {}", why);
  throw AuthError("auth/invalid-credential", "Google sign-in could not be verified.",
                  http::status::unauthorized);
}

// Returns an empty string for a missing or non-string field, so a claim of the wrong type fails
// the comparisons below like a missing one.
std::string text(const Value& data, std::string_view field) {
  const auto* value = data.find(field);
  return value && value->isString() ? value->string() : std::string();
}

// Returns a null Value for malformed JSON and for JSON whose top level is not an object, so
// callers test for a map instead of catching.
Value decodeObject(const std::string& json) {
  try {
    auto value = store::decodeJson(json);
    if (value.isMap()) return value;
  } catch (const store::StoreError&) {
  }
  return Value();
}

}  // namespace

bool secureEndpoint(const std::string& url) {
  if (url.starts_with("https://")) return url.size() > 8;
  if (!url.starts_with("http://")) return false;
  auto rest = std::string_view(url).substr(7);
  auto host_end = rest.find_first_of("/?#");
  auto authority = rest.substr(0, host_end);
  // An authority with userinfo (user@host) is never accepted.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  // A bracketed IPv6 host runs to ']', so "[::1]:8080" gives "[::1]". A missing ']' makes find
  // return npos; npos + 1 wraps to 0, the host is empty and the check fails. Otherwise the port is
  // cut at ':': "localhost:8080" gives "localhost".
  if (host.starts_with("[")) {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

GoogleIdentity validateIdToken(const std::string& jwt, const OidcSettings& settings,
                               const std::string& nonce, TimePoint now) {
  // Only the middle (payload) segment is read, and the header and signature are not examined. A
  // token with fewer than two dots is refused.
  auto first = jwt.find('.');
  auto second = first == std::string::npos ? first : jwt.find('.', first + 1);
  if (second == std::string::npos) refused("the ID token is not a JWT");
  Value claims;
  try {
    // A base64url error throws invalid_argument, which is swallowed so claims stays null and the
    // isMap check below refuses it.
    claims = decodeObject(base64UrlDecode(jwt.substr(first + 1, second - first - 1)));
  } catch (const std::invalid_argument&) {
  }
  if (!claims.isMap()) refused("the ID token's claims are unreadable");
  if (text(claims, "iss") != settings.issuer) refused("wrong issuer");
  const auto* aud = claims.find("aud");
  bool audience = false;
  // aud may be one string or a list. With a list, client_id must appear in it, and with several
  // entries azp must also equal client_id.
  if (aud && aud->isString()) {
    audience = aud->string() == settings.client_id;
  } else if (aud && aud->isList()) {
    for (const auto& entry : aud->list()) {
      audience = audience || (entry.isString() && entry.string() == settings.client_id);
    }
    if (aud->list().size() > 1) audience = audience && text(claims, "azp") == settings.client_id;
  }
  if (!audience) refused("wrong audience");
  const auto* exp = claims.find("exp");
  if (!exp || !exp->isNumber()) refused("no expiry");
  // exp is seconds since the epoch. With the 60 s skew, exp = 1000 still passes at now = 1059 s
  // and is refused from 1060 s.
  auto expires = TimePoint(std::chrono::seconds(static_cast<std::int64_t>(exp->number())));
  if (expires + kClockSkew <= now) refused("the ID token has expired");
  // An empty expected nonce is refused, so a token can never pass by matching an absent nonce
  // claim.
  if (nonce.empty() || text(claims, "nonce") != nonce) refused("wrong nonce");
  GoogleIdentity identity{text(claims, "sub"), text(claims, "email"), text(claims, "name"),
                          text(claims, "picture")};
  // The subject must be 1 to 255 bytes.
  if (identity.subject.empty() || identity.subject.size() > 255) refused("no subject");
  // An address the provider has not verified is not passed on as the person's.
  const auto* verified = claims.find("email_verified");
  // Only an explicit false clears the address; a missing or non-boolean email_verified keeps it.
  if (verified && verified->type() == Value::Type::kBool && !verified->boolean()) {
    identity.email.clear();
  }
  // Oversized values are trimmed rather than refused: an e-mail over 254 bytes is dropped, a name
  // is cut to 400 bytes, and a picture must be an https address of at most 2048 bytes.
  if (identity.email.size() > 254) identity.email.clear();
  if (identity.name.size() > 400) identity.name.resize(400);
  if (!identity.picture.starts_with("https://") || identity.picture.size() > 2048) {
    identity.picture.clear();
  }
  return identity;
}

// Trailing slashes are trimmed because metadata trims the discovered issuer the same way before
// comparing the two.
OidcClient::OidcClient(OidcSettings settings, Clock clock)
    : settings_(std::move(settings)), clock_(std::move(clock)) {
  while (settings_.issuer.ends_with('/')) settings_.issuer.pop_back();
}

bool OidcClient::configured() const {
  return !settings_.issuer.empty() && !settings_.client_id.empty() &&
         !settings_.client_secret.empty();
}

ProviderMetadata OidcClient::metadata() {
  // The lock is held through the network fetch, so concurrent callers wait for one discovery
  // instead of each fetching. A failure caches nothing, and the next call tries again.
  std::lock_guard lock(mutex_);
  auto now = clock_();
  if (metadata_ && now < fetched_ + kMetadataLifetime) return *metadata_;
  if (!secureEndpoint(settings_.issuer)) unreachable("the issuer must be an https address");
  FetchResponse response;
  try {
    response = httpGet(settings_.issuer + "/.well-known/openid-configuration");
  } catch (const std::exception& error) {
    unreachable(error.what());
  }
  // Any status but 200 counts as the provider being unreachable.
  if (response.status != 200) unreachable("discovery answered " + std::to_string(response.status));
  auto document = decodeObject(response.body);
  ProviderMetadata found{text(document, "issuer"), text(document, "authorization_endpoint"),
                         text(document, "token_endpoint")};
  while (found.issuer.ends_with('/')) found.issuer.pop_back();
  // The document must name the configured issuer, and validateIdToken later checks tokens against
  // this value.
  if (found.issuer != settings_.issuer) unreachable("discovery names another issuer");
  if (!secureEndpoint(found.authorization_endpoint) || !secureEndpoint(found.token_endpoint)) {
    unreachable("discovery lacks https endpoints");
  }
  // secret_in_body is set only when the provider lists client_secret_post and not
  // client_secret_basic. With no list, or with both methods listed, it stays false.
  if (const auto* methods = document.find("token_endpoint_auth_methods_supported");
      methods && methods->isList()) {
    bool basic = false, post = false;
    for (const auto& method : methods->list()) {
      basic = basic || (method.isString() && method.string() == "client_secret_basic");
      post = post || (method.isString() && method.string() == "client_secret_post");
    }
    found.secret_in_body = post && !basic;
  }
  metadata_ = found;
  fetched_ = now;
  return found;
}

std::string OidcClient::authorizeUrl(const std::string& redirect_uri, const std::string& state,
                                     const std::string& nonce, const std::string& code_challenge) {
  auto endpoint = metadata().authorization_endpoint;
  // The separator depends on whether the endpoint already carries a query string. The PKCE
  // challenge method is S256, and prompt=select_account asks for the account chooser.
  return endpoint + (endpoint.find('?') == std::string::npos ? "?" : "&") +
         formEncode({{"response_type", "code"},
                     {"client_id", settings_.client_id},
                     {"redirect_uri", redirect_uri},
                     {"scope", "openid email profile"},
                     {"state", state},
                     {"nonce", nonce},
                     {"code_challenge", code_challenge},
                     {"code_challenge_method", "S256"},
                     {"prompt", "select_account"}});
}

GoogleIdentity OidcClient::exchange(const std::string& code, const std::string& code_verifier,
                                    const std::string& redirect_uri, const std::string& nonce) {
  // This may fetch discovery again if the cached copy is older than a day.
  auto provider = metadata();
  FormFields form{{"grant_type", "authorization_code"},
                  {"code", code},
                  {"redirect_uri", redirect_uri},
                  {"code_verifier", code_verifier}};
  FetchResponse response;
  try {
    // The client credentials go either in the form or as separate arguments to httpPostForm, as
    // discovery chose.
    if (provider.secret_in_body) {
      form.emplace_back("client_id", settings_.client_id);
      form.emplace_back("client_secret", settings_.client_secret);
      response = httpPostForm(provider.token_endpoint, form);
    } else {
      response =
          httpPostForm(provider.token_endpoint, form, settings_.client_id, settings_.client_secret);
    }
  } catch (const std::exception& error) {
    unreachable(error.what());
  }
  // The body is decoded before the status check so that the provider's error field can go into the
  // log.
  auto answer = decodeObject(response.body);
  if (response.status != 200) {
    refused("the token endpoint answered " + std::to_string(response.status) + " " +
            text(answer, "error"));
  }
  auto id_token = text(answer, "id_token");
  if (id_token.empty()) refused("the token endpoint sent no ID token");
  // The issuer checked is the discovered one, which metadata has required to equal the configured
  // issuer. The secret is left empty because validation does not read it.
  return validateIdToken(id_token, {provider.issuer, settings_.client_id, {}}, nonce, clock_());
}

}  // namespace quillmere::auth
