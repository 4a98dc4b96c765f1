/*
 * Runs the full Server with an API route (/v1/echo), a public route (/pictures/dot), one CORS
 * origin and two allowed host patterns. A real client checks routing, CORS, host checking and the
 * JSON error format. SetUp adds the routes before start and TearDown stops the server, so each
 * test gets a fresh server on its own port and data directory. The last test calls jsonError
 * directly to check its escaping.
 */
#include <gtest/gtest.h>

#include "http_client.h"
#include "platform/json_error.h"
#include "platform/server.h"
#include "platform_test_assets.h"
#include "temp_dir.h"

namespace quillmere::platform {
namespace {

namespace http = boost::beast::http;
using testing::Client;

class ServerApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerConfig config;
    config.port = 0;
    config.data_dir = data_dir_.path();
    config.cors_origins = {"https://team.example.org"};
    // One exact name and one wildcard. The host test shows that the wildcard matches subdomains
    // but not the bare parent name.
    config.allowed_hosts = {"team.example.org", "*.quill.example"};
    server_ = std::make_unique<Server>(config, table_);
    // Answers with the request body unchanged, marked as JSON.
    server_->addApiRoute("/v1/echo", [](const HttpRequest& request) {
      HttpResponse response{http::status::ok, 11};
      response.set(http::field::content_type, "application/json");
      response.body() = request.body();
      return response;
    });
    // Echoes the full target, query string included, so tests can see what reached the handler.
    server_->addPublicRoute("/pictures/dot", [](const HttpRequest& request) {
      HttpResponse response{http::status::ok, 11};
      response.set(http::field::content_type, "text/plain");
      response.body() = std::string(request.target());
      return response;
    });
    port_ = server_->start();
  }
  void TearDown() override { server_->stop(); }

  quillmere::testing::TempDir data_dir_;
  assets::AssetTable table_{platform_test_assets()};
  std::unique_ptr<Server> server_;
  std::uint16_t port_ = 0;
};

TEST_F(ServerApiTest, RoutesApiCallsWithCorsForAllowedOrigins) {
  Client client(port_);
  auto echoed =
      client.request(http::verb::post, "/v1/echo",
                     {{http::field::origin, "https://team.example.org"}}, R"({"data":1})");
  EXPECT_EQ(echoed.result(), http::status::ok);
  EXPECT_EQ(echoed.body(), R"({"data":1})");
  EXPECT_EQ(echoed[http::field::access_control_allow_origin], "https://team.example.org");

  // An OPTIONS request from the allowed origin is answered as a preflight, 204 with the allowed
  // origin, instead of reaching the echo handler.
  auto preflight = client.request(http::verb::options, "/v1/echo",
                                  {{http::field::origin, "https://team.example.org"}});
  EXPECT_EQ(preflight.result(), http::status::no_content);
  EXPECT_EQ(preflight[http::field::access_control_allow_origin], "https://team.example.org");
}

// The error body without the request id, after checking that it names the
// id of the answer's header.
std::string withoutRequestId(const http::response<http::string_body>& answer) {
  // The header value is copied so the marker can be built from it. An empty id fails the check
  // below.
  std::string id(answer["X-Request-Id"]);
  EXPECT_FALSE(id.empty());
  // The id sits in the error object right after the message. Removing it leaves a fixed body that
  // tests can compare exactly.
  std::string marker = R"(,"requestId":")" + id + '"';
  std::string body = answer.body();
  auto at = body.find(marker);
  EXPECT_NE(at, std::string::npos) << body;
  // When the marker is missing, the body comes back whole, so the failed comparison shows it.
  if (at != std::string::npos) body.erase(at, marker.size());
  return body;
}

TEST_F(ServerApiTest, RefusalsAreJsonErrors) {
  Client client(port_);
  // A browser origin that is not configured gets 403 with a JSON error, not the echo.
  auto foreign = client.request(http::verb::post, "/v1/echo",
                                {{http::field::origin, "https://evil.example"}}, "{}");
  EXPECT_EQ(foreign.result(), http::status::forbidden);
  EXPECT_EQ(
      withoutRequestId(foreign),
      R"({"error":{"code":"permission-denied","message":"This origin may not call the API."}})");
  // An unknown /v1/ path with a query string still gets a JSON 404.
  auto unknown = client.request(http::verb::post, "/v1/nothing?x=1", {}, "{}");
  EXPECT_EQ(unknown.result(), http::status::not_found);
  EXPECT_NE(unknown.body().find(R"("code":"not-found")"), std::string::npos);
  // Outside /v1/ the interface is served as before.
  EXPECT_EQ(client.request(http::verb::get, "/v1").result(), http::status::ok);
}

TEST_F(ServerApiTest, AnswersOnlyLoopbackAddressesAndConfiguredHostNames) {
  const std::pair<std::string, bool> cases[] = {
      {"127.0.0.1", true},
      {"127.0.0.1:" + std::to_string(port_), true},
      {"localhost:8080", true},
      {"LOCALHOST", true},
      {"app.localhost", true},
      {"[::1]:8080", true},
      {"192.168.1.20:8080", true},
      {"team.example.org", true},
      {"Team.Example.Org:443", true},
      {"eu.quill.example", true},
      {"rebound.attacker.example", false},
      {"quill.example", false},
      {"localhost.attacker.example", false},
      {"127.0.0.1.attacker.example", false},
      {"[::1", false},
  };
  Client client(port_);
  for (const auto& [host, answered] : cases) {
    auto page = client.request(http::verb::get, "/", {{http::field::host, host}});
    // Only 421 counts as refused. Any other status means the host check passed, for pages and API
    // calls alike.
    EXPECT_EQ(page.result() != http::status::misdirected_request, answered) << host;
    auto call = client.request(http::verb::post, "/v1/echo", {{http::field::host, host}}, "{}");
    EXPECT_EQ(call.result() != http::status::misdirected_request, answered) << host;
  }
  // A refused page request also gets the JSON error body, not HTML.
  auto refused = client.request(http::verb::get, "/", {{http::field::host, "evil.example"}});
  EXPECT_EQ(
      withoutRequestId(refused),
      R"({"error":{"code":"permission-denied","message":"This server does not answer to that host name."}})");
}

TEST_F(ServerApiTest, PublicRoutesAnswerGetAndHeadFromAnyOrigin) {
  Client client(port_);
  // Public routes ignore the Origin check, but an unlisted origin still gets no CORS header.
  auto got = client.request(http::verb::get, "/pictures/dot?seed=a",
                            {{http::field::origin, "https://evil.example"}});
  EXPECT_EQ(got.result(), http::status::ok);
  EXPECT_EQ(got.body(), "/pictures/dot?seed=a");
  EXPECT_EQ(got.count(http::field::access_control_allow_origin), 0u);

  auto head = client.request(http::verb::head, "/pictures/dot");
  EXPECT_EQ(head.result(), http::status::ok);
  // HEAD uses the GET route and sends no body.
  EXPECT_EQ(head.body(), "");

  auto posted = client.request(http::verb::post, "/pictures/dot", {}, "{}");
  EXPECT_EQ(posted.result(), http::status::method_not_allowed);
  // Any other method gets 405 with an Allow header naming the two methods served.
  EXPECT_EQ(posted[http::field::allow], "GET, HEAD");
}

TEST(JsonError, EscapesTheMessage) {
  auto response = jsonError(http::status::bad_request, "invalid-argument", "a \"b\"\n\x01");
  EXPECT_EQ(response.body(),
            R"({"error":{"code":"invalid-argument","message":"a \"b\"\n\u0001"}})");
}

}  // namespace
}  // namespace quillmere::platform
