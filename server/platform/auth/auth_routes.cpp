#include "auth_routes.h"

#include <spdlog/spdlog.h>

#include <boost/beast/http/field.hpp>
#include <cctype>

#include "auth_error.h"
#include "auth_pages.h"
#include "platform/api/api_errors.h"
#include "platform/json_error.h"
#include "platform/store/value_json.h"

namespace quillmere::auth {
namespace {

namespace http = boost::beast::http;
using platform::HttpRequest;
using platform::HttpResponse;
using store::Value;

// 64 KiB; the size is checked before any JSON parsing.
constexpr std::size_t kMaxBodyBytes = 64 * 1024;

// Holds the decoded JSON object. The default is an empty map, so an empty body makes every text
// field read as empty.
struct Body {
  Value data = Value::Map{};

  // The text field `name`; empty when absent. Throws for another type.
  std::string text(std::string_view name) const {
    const auto* value = data.find(name);
    // A JSON null counts as absent, so {"displayName": null} reads as "".
    if (!value || value->isNull()) return {};
    if (!value->isString()) {
      throw AuthError("auth/invalid-argument", "\"" + std::string(name) + "\" must be text.");
    }
    return value->string();
  }
};

// The checks run in order: the method first (405 for anything but POST), then the size, then an
// empty body returns an empty Body. Otherwise the body must decode to an object. A parse failure
// (StoreError) and a non-object such as "[1]" both fall through to the same 400 invalid-argument
// error.
Body decodeBody(const HttpRequest& request) {
  if (request.method() != http::verb::post) {
    throw AuthError("auth/invalid-argument", "Use POST.", http::status::method_not_allowed);
  }
  if (request.body().size() > kMaxBodyBytes) {
    throw AuthError("auth/invalid-argument", "The request is too large.");
  }
  if (request.body().empty()) return {};
  try {
    auto value = store::decodeJson(request.body());
    if (value.isMap()) return {std::move(value)};
  } catch (const store::StoreError&) {
  }
  throw AuthError("auth/invalid-argument", "The request body must be a JSON object.");
}

// The prefix must match "Bearer " exactly, case included; any other header, or none at all, yields
// an empty token.
std::string bearer(const HttpRequest& request) {
  constexpr std::string_view kScheme = "Bearer ";
  std::string_view header = request[http::field::authorization];
  return header.starts_with(kScheme) ? std::string(header.substr(kScheme.size())) : std::string();
}

// The value of `name` in the request's query string, percent-decoded.
std::string queryParameter(const HttpRequest& request, std::string_view name) {
  // Splits the query on '&' and compares each name before '=' exactly, without decoding the name;
  // the first match wins. A name given without '=' matches with an empty value. In the value, '+'
  // becomes a space and %XX becomes the byte it encodes when the hex test passes; every other
  // character, and any '%' the test rejects, is copied unchanged.
  std::string_view target = request.target();
  auto question = target.find('?');
  if (question == std::string_view::npos) return {};
  auto query = target.substr(question + 1);
  while (!query.empty()) {
    auto amp = query.find('&');
    auto pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    auto eq = pair.find('=');
    if (pair.substr(0, eq) != name) continue;
    auto raw = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '+') {
        out += ' ';
      } else if (raw[i] == '%' && i + 2 < raw.size() &&
                 std::isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
        out += static_cast<char>(std::stoi(std::string(raw.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += raw[i];
      }
    }
    // A decoded value longer than 4096 bytes is returned empty, as if the parameter were absent.
    return out.size() > 4096 ? std::string() : out;
  }
  return {};
}

// Every successful JSON answer is a 200 marked no-store, since many carry session tokens.
HttpResponse json(const Value& value) {
  HttpResponse response{http::status::ok, 11};
  response.set(http::field::content_type, "application/json");
  response.set(http::field::cache_control, "no-store");
  response.body() = store::encodeJson(value);
  return response;
}

// expiresAt is sent as milliseconds since the epoch (toMillis). The device key appears only when
// the account service set a non-empty device.
Value signedInJson(const SignedIn& signed_in) {
  Value::Map answer{{"session", Value::Map{{"token", signed_in.token},
                                           {"expiresAt", toMillis(signed_in.expiresAt)}}},
                    {"user", Value::Map{{"uid", signed_in.user.uid},
                                        {"email", signed_in.user.email},
                                        {"displayName", signed_in.user.displayName},
                                        {"isAnonymous", signed_in.user.isAnonymous()},
                                        {"providerId", signed_in.user.providerId}}}};
  if (!signed_in.device.empty()) answer.emplace("device", signed_in.device);
  return answer;
}

// Runs `answer`, turning every failure into the API's error shape.
HttpResponse guarded(std::string_view route, const std::function<HttpResponse()>& answer) {
  try {
    return answer();
  } catch (const AuthError& error) {
    return platform::jsonError(error.status(), error.code(), error.what());
  } catch (const store::StoreError& error) {
    if (error.code() == store::ErrorCode::kInternal) {
      spdlog::error("auth: {} failed: {}", route, error.what());
    }
    return platform::jsonError(api::httpStatusFor(error.code()), error.codeName(), error.what());
  } catch (const std::exception& error) {
    spdlog::error("auth: {} failed: {}", route, error.what());
    return platform::jsonError(http::status::internal_server_error, "internal",
                               "The server could not complete the request.");
  }
}

using Route = std::function<HttpResponse(const HttpRequest&)>;

// `path` is captured by value for the log line in guarded. The inner [&] lambda lives only during
// the call, so capturing the request by reference is sound.
void add(platform::Server& server, const std::string& path, Route route) {
  server.addApiRoute(path, [path, route = std::move(route)](const HttpRequest& request) {
    return guarded(path, [&] { return route(request); });
  });
}

// For routes that hash a password, send mail or call another server: they
// run off the I/O threads (see Server::addSlowApiRoute).
void addSlow(platform::Server& server, const std::string& path, Route route) {
  server.addSlowApiRoute(path, [path, route = std::move(route)](const HttpRequest& request) {
    return guarded(path, [&] { return route(request); });
  });
}

}  // namespace

// origin() keys each request by its client address under `clients`, together with the body's
// optional "device" text.
void addAuthRoutes(platform::Server& server, AccountService& accounts, GoogleSignIn& google,
                   std::function<std::vector<std::string>()> opener_origins,
                   const platform::ClientAddressPolicy& clients) {
  auto origin = [&clients](const HttpRequest& request, const Body& body) {
    return RequestOrigin{clients.keyOf(request), body.text("device")};
  };
  addSlow(server, "/v1/auth/signUp", [&accounts, origin](const HttpRequest& request) {
    auto body = decodeBody(request);
    return json(signedInJson(accounts.signUp(body.text("email"), body.text("password"),
                                             body.text("displayName"), body.text("role"),
                                             origin(request, body))));
  });
  addSlow(server, "/v1/auth/signIn", [&accounts, origin](const HttpRequest& request) {
    auto body = decodeBody(request);
    return json(signedInJson(
        accounts.signIn(body.text("email"), body.text("password"), origin(request, body))));
  });
  add(server, "/v1/auth/signInAnonymously", [&accounts, origin](const HttpRequest& request) {
    auto body = decodeBody(request);
    return json(signedInJson(accounts.signInAnonymously(origin(request, body))));
  });
  add(server, "/v1/auth/session", [&accounts](const HttpRequest& request) {
    // The body is decoded only for its checks: POST, size and object shape, plus an empty body is
    // accepted.
    decodeBody(request);
    return json(signedInJson(accounts.renewSession(bearer(request))));
  });
  add(server, "/v1/auth/signOut", [&accounts](const HttpRequest& request) {
    decodeBody(request);
    accounts.signOut(bearer(request));
    return json(Value::Map{});
  });
  addSlow(server, "/v1/auth/sendPasswordReset", [&accounts, origin](const HttpRequest& request) {
    auto body = decodeBody(request);
    accounts.sendPasswordReset(body.text("email"), origin(request, body));
    return json(Value::Map{});
  });
  addSlow(server, "/v1/auth/resetPassword", [&accounts, origin](const HttpRequest& request) {
    // A GET is how the e-mailed link opens the form. Any other method goes through decodeBody, so
    // PUT and similar methods get 405.
    if (request.method() == http::verb::get) return resetPasswordPage();
    auto body = decodeBody(request);
    accounts.resetPassword(body.text("token"), body.text("newPassword"), origin(request, body));
    return json(Value::Map{});
  });
  add(server, "/v1/auth/google/begin", [&google](const HttpRequest& request) {
    decodeBody(request);
    // The state and claim go back to the interface; finish later needs both.
    auto begun = google.begin();
    return json(Value::Map{
        {"authorizeUrl", begun.authorizeUrl}, {"state", begun.state}, {"claim", begun.claim}});
  });
  // The provider returns here by redirecting the browser, so the parameters come from the query
  // string and decodeBody is not called. The code callback returns, empty on success, chooses the
  // page's heading and message. opener_origins() is evaluated on each request.
  addSlow(server, std::string(GoogleSignIn::kCallbackPath),
          [&google, opener_origins](const HttpRequest& request) {
            auto state = queryParameter(request, "state");
            auto error = google.callback(queryParameter(request, "code"), state,
                                         queryParameter(request, "error"));
            return googleCallbackPage(state, error, opener_origins());
          });
  addSlow(server, "/v1/auth/google/finish", [&google](const HttpRequest& request) {
    auto body = decodeBody(request);
    // finish hands out the session only for the matching state and claim.
    return json(signedInJson(google.finish(body.text("state"), body.text("claim"))));
  });
}

}  // namespace quillmere::auth
