/*
 * Checks OriginPolicy, built from a list of extra allowed origins. allows judges a request by its
 * Origin and Host headers, decorate adds CORS headers to a response, and preflight answers OPTIONS
 * requests. A request without Origin passes, an origin of http plus the request's own Host passes,
 * and any other origin must match a configured one exactly, with no prefix or suffix matching.
 * CORS headers appear only for allowed origins.
 */
#include "platform/origin_policy.h"

#include <gtest/gtest.h>

#include <boost/beast/http/field.hpp>

namespace quillmere::platform {
namespace {

namespace http = boost::beast::http;

// Builds an HTTP/1.1 POST (version 11) with the given Host. An empty origin leaves the Origin
// header out entirely rather than setting it empty.
HttpRequest requestFrom(std::string_view origin, std::string_view host = "127.0.0.1:8080") {
  HttpRequest request{http::verb::post, "/v1/query", 11};
  request.set(http::field::host, host);
  if (!origin.empty()) request.set(http::field::origin, origin);
  return request;
}

TEST(OriginPolicy, WhoMayCall) {
  OriginPolicy policy({"https://team.example.org"});
  struct Case {
    std::string_view origin;
    bool allowed;
  };
  const Case cases[] = {
      {"", true},                          // not a browser page
      {"http://127.0.0.1:8080", true},     // a page this server served
      {"quillmere://app", false},          // a scheme no page of ours uses
      {"https://team.example.org", true},  // configured
      {"http://127.0.0.1:9999", false},    // another local server's page
      {"https://evil.example", false},
      {"https://team.example.org.evil", false},
      {"null", false},
  };
  for (const auto& [origin, allowed] : cases) {
    // The origin is streamed on failure, so the message shows which case broke.
    EXPECT_EQ(policy.allows(requestFrom(origin)), allowed) << origin;
  }
}

TEST(OriginPolicy, CorsHeadersOnlyForAllowedOrigins) {
  OriginPolicy policy({"https://team.example.org"});
  HttpResponse allowed;
  policy.decorate(requestFrom("https://team.example.org"), allowed);
  EXPECT_EQ(allowed[http::field::access_control_allow_origin], "https://team.example.org");
  // Vary: Origin is set alongside the allowed origin, because the answer differs by Origin.
  EXPECT_EQ(allowed[http::field::vary], "Origin");
  HttpResponse refused;
  policy.decorate(requestFrom("https://evil.example"), refused);
  // A refused origin gets no Access-Control-Allow-Origin at all, not an empty one.
  EXPECT_EQ(refused.count(http::field::access_control_allow_origin), 0u);

  auto preflight = policy.preflight(requestFrom("https://team.example.org"));
  EXPECT_EQ(preflight.result(), http::status::no_content);
  // A preflight for an allowed origin lists the request headers a browser may send.
  EXPECT_EQ(preflight[http::field::access_control_allow_headers], "Content-Type, Authorization");
  // A preflight from a refused origin gets no allowed-methods header.
  EXPECT_EQ(policy.preflight(requestFrom("https://evil.example"))
                .count(http::field::access_control_allow_methods),
            0u);
}

}  // namespace
}  // namespace quillmere::platform
