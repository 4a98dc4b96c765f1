// A real Backend for the live tests: a temporary data folder, port 0 on
// loopback, test sessions, and blocking clients for its HTTP API and its live
// WebSocket.
#pragma once

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend.h"
#include "platform/store/value.h"
#include "platform_test_assets.h"
#include "temp_dir.h"

namespace quillmere::testing {

// Test sessions: the token "token-of-<uid>" belongs to <uid>,
// "token-of-guest:<uid>" to the guest account <uid> and "token-of-admin:<uid>"
// to the administrator <uid>; any other token is a signed-out visitor's.
class TestCallers : public api::CallerResolver {
 public:
  api::Caller fromToken(std::string_view token) const override;
};

using LiveSocket = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;

class BackendFixture : public ::testing::Test {
 protected:
  // Starts the backend. `configure` may change the configuration (SQLite with
  // synchronous=normal otherwise); `prepare` may add operations.
  void startBackend(const std::function<void(platform::ServerConfig&)>& configure = {},
                    const std::function<void(Backend&)>& prepare = {});
  void TearDown() override;

  // POSTs `body` to `path`, with the session of `token` when one is given.
  boost::beast::http::response<boost::beast::http::string_body> post(std::string_view path,
                                                                     std::string body,
                                                                     std::string_view token = {});

  std::unique_ptr<LiveSocket> openLive();
  static void send(LiveSocket& ws, std::string_view text);
  static store::Value receive(LiveSocket& ws);

  TempDir data_dir_;
  boost::asio::io_context ioc_;
  assets::AssetTable table_{platform_test_assets()};
  std::unique_ptr<Backend> backend_;
  std::uint16_t port_ = 0;
};

}  // namespace quillmere::testing
