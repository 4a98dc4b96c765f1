// Google sign-in end to end against a small OpenID Connect provider on
// loopback: discovery, the authorization redirect, the token endpoint (PKCE
// and client authentication checked), the pop-up's callback page and the
// one-time hand-out of the session. Also the ID token checks themselves.
#include <gtest/gtest.h>

#include <boost/beast/http/field.hpp>
#include <map>
#include <mutex>

#include "backend_fixture.h"
#include "http_client.h"
#include "log_capture.h"
#include "platform/auth/auth_error.h"
#include "platform/auth/oidc_client.h"
#include "platform/auth/secrets.h"
#include "platform/http_server.h"
#include "platform/store/value_json.h"

namespace quillmere {
namespace {

namespace http = boost::beast::http;
using store::Value;

std::map<std::string, std::string> formFields(std::string_view text) {
  std::map<std::string, std::string> out;
  while (!text.empty()) {
    auto amp = text.find('&');
    auto pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
    auto eq = pair.find('=');
    std::string value;
    auto raw = pair.substr(eq + 1);
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '%') {
        value += static_cast<char>(std::stoi(std::string(raw.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        value += raw[i] == '+' ? ' ' : raw[i];
      }
    }
    out[std::string(pair.substr(0, eq))] = value;
  }
  return out;
}

std::string idToken(const Value& claims) {
  return auth::base64UrlEncode(R"({"alg":"RS256","kid":"k1"})") + "." +
         auth::base64UrlEncode(store::encodeJson(claims)) + ".c2lnbmF0dXJl";
}

// The provider: one client ("client-1" / "secret-1"), one person.
class TestProvider {
 public:
  TestProvider() : server_([this](const platform::HttpRequest& r) { return handle(r); }, 1) {
    port_ = server_.start("127.0.0.1", 0);
  }
  ~TestProvider() { server_.stop(); }

  std::string issuer() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::uint16_t port() const { return port_; }

  std::string audience = "client-1";
  std::string nonce_override;
  int token_requests = 0;

 private:
  platform::HttpResponse handle(const platform::HttpRequest& request) {
    std::lock_guard lock(mutex_);
    std::string_view target = request.target();
    auto path = target.substr(0, target.find('?'));
    platform::HttpResponse response{http::status::ok, 11};
    response.set(http::field::content_type, "application/json");
    if (path == "/.well-known/openid-configuration") {
      response.body() = store::encodeJson(Value::Map{
          {"issuer", issuer()},
          {"authorization_endpoint", issuer() + "/authorize"},
          {"token_endpoint", issuer() + "/token"},
          {"token_endpoint_auth_methods_supported", Value::List{"client_secret_basic"}}});
    } else if (path == "/authorize") {
      auto query = formFields(target.substr(target.find('?') + 1));
      bool ok = query["client_id"] == "client-1" && query["response_type"] == "code" &&
                query["scope"] == "openid email profile" &&
                query["code_challenge_method"] == "S256" && !query["state"].empty();
      challenge_ = query["code_challenge"];
      nonce_ = query["nonce"];
      redirect_ = query["redirect_uri"];
      response.result(ok ? http::status::found : http::status::bad_request);
      response.set(http::field::location,
                   redirect_ + "?code=code-1&state=" + query["state"] + "&scope=openid");
    } else if (path == "/token") {
      ++token_requests;
      auto form = formFields(request.body());
      bool ok = request[http::field::authorization] == "Basic Y2xpZW50LTE6c2VjcmV0LTE=" &&
                form["grant_type"] == "authorization_code" && form["code"] == "code-1" &&
                form["redirect_uri"] == redirect_ &&
                auth::sha256Base64Url(form["code_verifier"]) == challenge_;
      if (!ok) {
        response.result(http::status::bad_request);
        response.body() = R"({"error":"invalid_grant"})";
      } else {
        auto exp = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count() +
                   3600;
        response.body() = store::encodeJson(Value::Map{
            {"access_token", "at"},
            {"token_type", "Bearer"},
            {"id_token",
             idToken(Value::Map{{"iss", issuer()},
                                {"aud", audience},
                                {"sub", "person-1"},
                                {"email", "Grace@example.com"},
                                {"email_verified", true},
                                {"name", "Grace"},
                                {"picture", "https://img.example/g.png"},
                                {"exp", exp},
                                {"nonce", nonce_override.empty() ? nonce_ : nonce_override}})}});
      }
    } else {
      response.result(http::status::not_found);
    }
    return response;
  }

  platform::HttpServer server_;
  std::uint16_t port_ = 0;
  std::mutex mutex_;
  std::string challenge_, nonce_, redirect_;
};

class GoogleSignInTest : public testing::BackendFixture {
 protected:
  void SetUp() override {
    startBackend(
        [this](platform::ServerConfig& config) {
          config.auth.google_issuer = provider_.issuer();
          config.auth.google_client_id = "client-1";
          config.auth.google_client_secret = "secret-1";
        },
        [this](Backend& backend) {
          backend.setCallerResolver(nullptr);
          backend.setProfileCreator([this](store::Store&, const auth::NewAccount& account) {
            created_.push_back(account);
          });
        });
  }

  Value begin() {
    auto response = post("/v1/auth/google/begin", "{}");
    EXPECT_EQ(response.result(), http::status::ok) << response.body();
    return store::decodeJson(response.body());
  }

  // Plays the pop-up: follows the provider's redirect back to the callback
  // and returns the callback page.
  std::string popUp(const Value& begun) {
    auto url = begun.find("authorizeUrl")->string();
    EXPECT_TRUE(url.starts_with(provider_.issuer() + "/authorize?")) << url;
    platform::testing::Client to_provider(provider_.port());
    auto redirect = to_provider.request(http::verb::get, url.substr(provider_.issuer().size()));
    EXPECT_EQ(redirect.result(), http::status::found);
    std::string location(redirect[http::field::location]);
    EXPECT_TRUE(location.starts_with(backend_->origin() + "/v1/auth/google/callback?")) << location;
    platform::testing::Client to_backend(port_);
    auto page = to_backend.request(http::verb::get, location.substr(backend_->origin().size()));
    EXPECT_EQ(page.result(), http::status::ok);
    return page.body();
  }

  http::response<http::string_body> finish(const Value& begun, std::string claim = {}) {
    if (claim.empty()) claim = begun.find("claim")->string();
    return post("/v1/auth/google/finish", R"({"state":")" + begun.find("state")->string() +
                                              R"(","claim":")" + claim + R"("})");
  }
  static std::string code(const http::response<http::string_body>& response) {
    return store::decodeJson(response.body()).find("error")->find("code")->string();
  }

  TestProvider provider_;
  std::vector<auth::NewAccount> created_;
};

TEST_F(GoogleSignInTest, SignsInThroughThePopUpOnce) {
  testing::LogCapture log;
  auto begun = begin();
  EXPECT_EQ(code(finish(begun)), "auth/popup-closed-by-user") << "before the pop-up returns";

  auto page = popUp(begun);
  EXPECT_NE(page.find("quillmere-google-sign-in"), std::string::npos);
  EXPECT_EQ(page.find("error:"), std::string::npos) << page;
  EXPECT_NE(page.find(begun.find("state")->string()), std::string::npos);
  EXPECT_EQ(page.find(begun.find("claim")->string()), std::string::npos);
  EXPECT_EQ(code(finish(begun, auth::randomToken())), "auth/invalid-credential")
      << "another window's claim";

  auto signed_in = finish(begun);
  ASSERT_EQ(signed_in.result(), http::status::ok) << signed_in.body();
  auto answer = store::decodeJson(signed_in.body());
  const auto& user = *answer.find("user");
  EXPECT_EQ(user.find("providerId")->string(), "google");
  EXPECT_EQ(user.find("email")->string(), "Grace@example.com");
  EXPECT_EQ(user.find("displayName")->string(), "Grace");
  EXPECT_EQ(code(finish(begun)), "auth/popup-closed-by-user") << "handed out once";

  ASSERT_EQ(created_.size(), 1u);
  EXPECT_EQ(created_[0].kind, auth::SignInKind::kGoogle);
  EXPECT_EQ(created_[0].uid, user.find("uid")->string());
  EXPECT_EQ(created_[0].photoUrl, "https://img.example/g.png");

  // The same Google account signs in to the same account, without a new profile.
  auto second = begin();
  popUp(second);
  auto again = store::decodeJson(finish(second).body());
  EXPECT_EQ(again.find("user")->find("uid")->string(), user.find("uid")->string());
  EXPECT_EQ(created_.size(), 1u);
  EXPECT_EQ(provider_.token_requests, 2);

  EXPECT_EQ(log.text().find("secret-1"), std::string::npos);
  EXPECT_EQ(log.text().find(answer.find("session")->find("token")->string()), std::string::npos);
}

TEST_F(GoogleSignInTest, RefusesAForeignAudienceOrNonce) {
  for (int variant = 0; variant < 2; ++variant) {
    provider_.audience = variant == 0 ? "someone-else" : "client-1";
    provider_.nonce_override = variant == 1 ? "replayed" : "";
    auto begun = begin();
    auto page = popUp(begun);
    EXPECT_NE(page.find("auth/invalid-credential"), std::string::npos) << page;
    EXPECT_EQ(code(finish(begun)), "auth/invalid-credential");
  }
  EXPECT_TRUE(created_.empty());
  // A replayed callback does not exchange the code again.
  auto begun = begin();
  provider_.audience = "client-1";
  provider_.nonce_override.clear();
  popUp(begun);
  EXPECT_NE(popUp(begun).find("auth/invalid-action-code"), std::string::npos);
}

TEST(IdTokenTest, ChecksIssuerAudienceExpiryAndNonce) {
  const auth::OidcSettings settings{"https://issuer.example", "client-1", "s"};
  const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(2'000'000'000));
  auto claims = [](std::function<void(Value::Map&)> change) {
    Value::Map map{{"iss", "https://issuer.example"},
                   {"aud", "client-1"},
                   {"sub", "p1"},
                   {"exp", 2'000'000'600},
                   {"nonce", "n1"}};
    change(map);
    return idToken(map);
  };
  struct Case {
    const char* what;
    std::string token;
    bool accepted;
  };
  const Case cases[] = {
      {"valid", claims([](auto&) {}), true},
      {"audience list with azp", claims([](auto& m) {
         m["aud"] = Value::List{"client-1", "x"};
         m["azp"] = "client-1";
       }),
       true},
      {"other issuer", claims([](auto& m) { m["iss"] = "https://evil.example"; }), false},
      {"other audience", claims([](auto& m) { m["aud"] = "client-2"; }), false},
      {"list without azp", claims([](auto& m) {
         m["aud"] = Value::List{"client-1", "x"};
       }),
       false},
      {"expired", claims([](auto& m) { m["exp"] = 1'999'999'000; }), false},
      {"wrong nonce", claims([](auto& m) { m["nonce"] = "n2"; }), false},
      {"no subject", claims([](auto& m) { m.erase("sub"); }), false},
      {"not a JWT", "abc", false},
  };
  for (const auto& c : cases) {
    bool accepted = true;
    try {
      auth::validateIdToken(c.token, settings, "n1", now);
    } catch (const auth::AuthError& error) {
      accepted = false;
      EXPECT_EQ(error.code(), "auth/invalid-credential");
    }
    EXPECT_EQ(accepted, c.accepted) << c.what;
  }
  EXPECT_TRUE(auth::secureEndpoint("https://accounts.example"));
  EXPECT_TRUE(auth::secureEndpoint("http://127.0.0.1:9000/x"));
  EXPECT_FALSE(auth::secureEndpoint("http://accounts.example"));
  EXPECT_FALSE(auth::secureEndpoint("http://127.0.0.1.evil.example/"));
  EXPECT_FALSE(auth::secureEndpoint("http://127.0.0.1@evil.example/"));
}

}  // namespace
}  // namespace quillmere
