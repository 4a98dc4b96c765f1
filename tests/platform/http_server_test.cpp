#include "platform/http_server.h"

#include <gtest/gtest.h>

#include "http_client.h"
#include "platform/server.h"
#include "platform_test_assets.h"
#include "temp_dir.h"

namespace quillmere::platform {
namespace {

namespace http = boost::beast::http;
using testing::Client;

HttpResponse echoTarget(const HttpRequest& request) {
  if (request.target() == "/throw") throw std::runtime_error("handler failed");
  HttpResponse response{http::status::ok, request.version()};
  response.body() = std::string(request.target());
  return response;
}

TEST(HttpServer, KeepsConnectionsAliveAndAnswersHead) {
  HttpServer server(echoTarget, 2);
  auto port = server.start("127.0.0.1", 0);
  ASSERT_NE(port, 0);
  Client client(port);
  EXPECT_EQ(client.request(http::verb::get, "/one").body(), "/one");
  EXPECT_EQ(client.request(http::verb::get, "/two").body(), "/two");
  auto head = client.request(http::verb::head, "/three");
  EXPECT_EQ(head[http::field::content_length], "6");
  EXPECT_TRUE(head.body().empty());
  EXPECT_EQ(client.request(http::verb::get, "/four").body(), "/four");  // stream still in sync
}

TEST(HttpServer, BadRequestsAreAnsweredThenClosed) {
  HttpServer server(echoTarget, 1, {.max_header_bytes = 1024});
  auto port = server.start("127.0.0.1", 0);
  struct Case {
    std::string bytes;
    http::status status;
  };
  const Case cases[] = {
      {"NONSENSE\r\n\r\n", http::status::bad_request},
      {"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(4096, 'a') + "\r\n\r\n",
       http::status::request_header_fields_too_large},
      {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n",
       http::status::payload_too_large},
  };
  for (const auto& [bytes, status] : cases) {
    Client client(port);
    client.sendRaw(bytes);
    EXPECT_EQ(client.read().result(), status);
    EXPECT_TRUE(client.closedByServer());
  }
  Client client(port);
  EXPECT_EQ(client.request(http::verb::get, "/throw").result(),
            http::status::internal_server_error);
  EXPECT_EQ(client.request(http::verb::get, "/after").body(), "/after");
}

TEST(HttpServer, StopClosesIdleConnectionsAndRefusesNewOnes) {
  HttpServer server(echoTarget, 2);
  auto port = server.start("127.0.0.1", 0);
  Client idle(port);
  EXPECT_EQ(idle.request(http::verb::get, "/x").body(), "/x");
  server.stop();  // must not wait for the idle client
  EXPECT_TRUE(idle.closedByServer());
  EXPECT_THROW(Client{port}, boost::system::system_error);
  server.stop();  // a second stop is harmless
}

TEST(HttpServer, BindFailureIsReported) {
  HttpServer first(echoTarget, 1);
  auto port = first.start("127.0.0.1", 0);
  HttpServer second(echoTarget, 1);
  EXPECT_THROW(second.start("127.0.0.1", port), boost::system::system_error);
}

TEST(Server, ServesTheInterfaceOverHttp) {
  quillmere::testing::TempDir data_dir;
  ServerConfig config;
  config.listen_address = "127.0.0.1";
  config.port = 0;
  config.data_dir = data_dir.path() / "nested";
  assets::AssetTable table(platform_test_assets());
  Server server(config, table);
  auto port = server.start();
  EXPECT_EQ(server.origin(), "http://127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(std::filesystem::is_directory(config.data_dir));
  EXPECT_EQ(std::filesystem::status(config.data_dir).permissions(),
            std::filesystem::perms::owner_all);

  Client client(port);
  auto page = client.request(http::verb::get, "/idea/42");
  EXPECT_EQ(page.result(), http::status::ok);
  EXPECT_NE(page.body().find("<div id=\"root\"></div>"), std::string::npos);
  EXPECT_NE(page.body().find(R"(name="quillmere-backend" content="")"), std::string::npos);
  auto robots = client.request(http::verb::get, "/robots.txt");
  EXPECT_EQ(robots.body(), "User-agent: *\nAllow: /\n");
  server.stop();
}

}  // namespace
}  // namespace quillmere::platform
