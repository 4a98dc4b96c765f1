/*
 * Runs the full Server with one WebSocket route, /v1/live, served by EchoHandler with a 1024-byte
 * message limit and a 1 MiB send backlog. It drives the server with synchronous Beast client
 * streams. EchoHandler counts onClose calls under a mutex, so a test can block until the server
 * side has seen a connection end. The tests cover the welcome, echo and close exchange, refusal by
 * origin, host or path, the per-connection limits, and closing on stop.
 */
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <condition_variable>
#include <mutex>

#include "platform/server.h"
#include "platform_test_assets.h"
#include "temp_dir.h"

namespace quillmere::platform {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// Echoes each message; "flood" makes it send far more than a client that
// never reads can take.
class EchoHandler : public WebSocketHandler {
 public:
  void onOpen(const std::shared_ptr<WebSocketConnection>& connection, const HttpRequest&) override {
    // Every connection is greeted first, so tests read "welcome" to confirm the handshake took
    // place.
    connection->send("welcome");
  }
  void onMessage(const std::shared_ptr<WebSocketConnection>& connection,
                 std::string_view text) override {
    if (text == "flood") {
      // 400 messages of 64 KiB are 26,214,400 bytes (25 MiB), far beyond the 1 MiB backlog a
      // client that never reads can absorb.
      for (int i = 0; i < 400; ++i) connection->send(std::string(64 * 1024, 'x'));
      return;
    }
    // A close started by the handler reaches the client as websocket::error::closed.
    if (text == "bye") return connection->close();
    connection->send("echo:" + std::string(text));
  }
  void onClose(const std::shared_ptr<WebSocketConnection>&) override {
    std::lock_guard lock(mutex_);
    // onClose runs once per ended connection. notify_all wakes every waiter to recheck the count.
    ++closed_;
    changed_.notify_all();
  }
  // Waits (bounded by the test's own timeout) until `count` connections closed.
  void waitForCloses(int count) {
    std::unique_lock lock(mutex_);
    // The predicate form also returns at once when the closes happened before the wait began.
    changed_.wait(lock, [&] { return closed_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int closed_ = 0;
};

class WebSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerConfig config;
    config.port = 0;
    config.data_dir = data_dir_.path();
    server_ = std::make_unique<Server>(config, table_);
    server_->addWebSocketRoute("/v1/live", handler_,
                               {.max_message_bytes = 1024, .max_backlog_bytes = 1024 * 1024});
    port_ = server_->start();
  }
  void TearDown() override { server_->stop(); }

  // Opens a client connection; throws when the handshake is refused.
  // `host` is the Host header (127.0.0.1:port when empty).
  std::unique_ptr<websocket::stream<tcp::socket>> connect(std::string_view origin,
                                                          std::string_view path = "/v1/live",
                                                          std::string host = {}) {
    // Each stream uses the fixture's io_context. The synchronous calls used here do not need it to
    // run.
    auto ws = std::make_unique<websocket::stream<tcp::socket>>(ioc_);
    ws->next_layer().connect({net::ip::make_address("127.0.0.1"), port_});
    // An empty origin sends no Origin header, the way a non-browser client would.
    ws->set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
      if (!origin.empty()) request.set(http::field::origin, origin);
    }));
    if (host.empty()) host = "127.0.0.1:" + std::to_string(port_);
    // handshake throws system_error when the server does not answer with 101 Switching Protocols.
    ws->handshake(host, std::string(path));
    return ws;
  }
  static std::string readText(websocket::stream<tcp::socket>& ws) {
    beast::flat_buffer buffer;
    // Reads one whole message, however many frames it arrives in.
    ws.read(buffer);
    return beast::buffers_to_string(buffer.data());
  }

  quillmere::testing::TempDir data_dir_;
  net::io_context ioc_;
  assets::AssetTable table_{platform_test_assets()};
  std::shared_ptr<EchoHandler> handler_ = std::make_shared<EchoHandler>();
  std::unique_ptr<Server> server_;
  std::uint16_t port_ = 0;
};

TEST_F(WebSocketTest, ExchangesMessagesAndClosesCleanly) {
  auto ws = connect("http://127.0.0.1:" + std::to_string(port_));
  EXPECT_EQ(readText(*ws), "welcome");
  ws->write(net::buffer(std::string("hello")));
  EXPECT_EQ(readText(*ws), "echo:hello");
  ws->write(net::buffer(std::string("bye")));
  beast::flat_buffer buffer;
  beast::error_code ec;
  // After "bye" the server closes, so the read ends with the closed error instead of data.
  ws->read(buffer, ec);
  EXPECT_EQ(ec, websocket::error::closed);
  // Also waits for the server side to record the close.
  handler_->waitForCloses(1);
}

TEST_F(WebSocketTest, RefusesOtherOriginsAndUnknownPaths) {
  auto same_host_origin = "http://127.0.0.1:" + std::to_string(port_);
  // A foreign https origin is refused at the handshake.
  EXPECT_THROW(connect("https://evil.example"), boost::system::system_error);
  // So is an origin with a custom scheme.
  EXPECT_THROW(connect("quillmere://app"), boost::system::system_error);
  // The right origin on an unknown path is refused too.
  EXPECT_THROW(connect(same_host_origin, "/v1/nowhere"), boost::system::system_error);
  auto same_host = connect(same_host_origin);
  EXPECT_EQ(readText(*same_host), "welcome");
  // A page whose name now resolves to loopback (DNS rebinding) is its own
  // origin, but the server does not answer to that name.
  auto rebound = "rebound.example:" + std::to_string(port_);
  // The origin matches the Host header here, but that host name is not one the server answers to.
  EXPECT_THROW(connect("http://" + rebound, "/v1/live", rebound), boost::system::system_error);
  auto by_name = "localhost:" + std::to_string(port_);
  // The same shape with localhost is accepted, so refusal depends on the host name, not on origin
  // matching Host.
  EXPECT_EQ(readText(*connect("http://" + by_name, "/v1/live", by_name)), "welcome");
}

TEST_F(WebSocketTest, OversizedMessageClosesOnlyThatConnection) {
  auto other = connect("");
  EXPECT_EQ(readText(*other), "welcome");
  auto ws = connect("");
  EXPECT_EQ(readText(*ws), "welcome");
  // 4096 bytes is four times the 1024-byte message limit.
  ws->write(net::buffer(std::string(4096, 'a')));
  beast::flat_buffer buffer;
  beast::error_code ec;
  ws->read(buffer, ec);
  EXPECT_TRUE(ec);  // closed (or the pipe broke while answering the close)
  // reason() holds the code from the server's close frame, even when the read ended with a broken
  // pipe.
  EXPECT_EQ(ws->reason().code, websocket::close_code::too_big);
  other->write(net::buffer(std::string("still here")));
  // The other connection keeps working, so the limit ended only the oversized one.
  EXPECT_EQ(readText(*other), "echo:still here");
}

TEST_F(WebSocketTest, ClientThatDoesNotReadIsDisconnected) {
  auto ws = connect("");
  EXPECT_EQ(readText(*ws), "welcome");
  // The client never reads again, so the server's pending sends grow past the backlog. Only a
  // server-side disconnect lets waitForCloses return.
  ws->write(net::buffer(std::string("flood")));  // 25 MiB against a 1 MiB backlog
  handler_->waitForCloses(1);
}

TEST_F(WebSocketTest, StoppingTheServerClosesLiveConnections) {
  auto ws = connect("");
  EXPECT_EQ(readText(*ws), "welcome");
  server_->stop();
  // stop must end the live connection and report it to the handler.
  handler_->waitForCloses(1);
  beast::flat_buffer buffer;
  beast::error_code ec;
  // The client side must also see the connection end, as an error rather than a message.
  ws->read(buffer, ec);
  EXPECT_TRUE(ec) << "the connection should be over";
}

}  // namespace
}  // namespace quillmere::platform
