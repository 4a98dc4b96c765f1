/*
 * Implements the live-test fixture: startBackend fills a ServerConfig, builds a Backend with the
 * fixture's asset table and the token-parsing TestCallers resolver, and keeps the port that
 * start() returns. post and openLive then reach that port, and TearDown stops the backend.
 * startBackend must run before any request, since port_ stays zero until then.
 */
#include "backend_fixture.h"

#include "http_client.h"
#include "platform/store/value_json.h"

namespace quillmere::testing {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// Tokens without the prefix give a default Caller. Example: "token-of-admin:ada" loses the nine
// prefix characters to become "admin:ada", then six more to give uid "ada" with the third flag
// set.
api::Caller TestCallers::fromToken(std::string_view token) const {
  constexpr std::string_view kPrefix = "token-of-";
  if (!token.starts_with(kPrefix)) return {};
  auto who = token.substr(kPrefix.size());
  if (who.starts_with("guest:")) return api::Caller{std::string(who.substr(6)), true, false};
  if (who.starts_with("admin:")) return api::Caller{std::string(who.substr(6)), false, true};
  return api::Caller{std::string(who)};
}

void BackendFixture::startBackend(const std::function<void(platform::ServerConfig&)>& configure,
                                  const std::function<void(Backend&)>& prepare) {
  platform::ServerConfig config;
  // Port 0 lets the system choose a free port, so runs in parallel do not collide.
  config.port = 0;
  config.data_dir = data_dir_.path();
  // This is set before configure runs, so a test can still ask for full synchronous writes.
  config.store_synchronous_full = false;
  // Queued push requests stay as queued unless a test turns delivery on:
  // tests that read the queue must not race the delivery worker.
  config.push.enabled = false;
  // configure runs after every default, so its changes win.
  if (configure) configure(config);
  backend_ = std::make_unique<Backend>(config, table_);
  backend_->setCallerResolver(std::make_unique<TestCallers>());
  // prepare runs after the resolver is set and before start, so anything it adds exists before the
  // first request.
  if (prepare) prepare(*backend_);
  port_ = backend_->start();
}

void BackendFixture::TearDown() {
  if (backend_) backend_->stop();
}

http::response<http::string_body> BackendFixture::post(std::string_view path, std::string body,
                                                       std::string_view token) {
  platform::testing::Client client(port_);
  if (token.empty()) return client.request(http::verb::post, path, {}, std::move(body));
  return client.request(http::verb::post, path,
                        {{http::field::authorization, "Bearer " + std::string(token)}},
                        std::move(body));
}

std::unique_ptr<LiveSocket> BackendFixture::openLive() {
  auto ws = std::make_unique<LiveSocket>(ioc_);
  ws->next_layer().connect({net::ip::make_address("127.0.0.1"), port_});
  ws->handshake("127.0.0.1", "/v1/live");
  return ws;
}

void BackendFixture::send(LiveSocket& ws, std::string_view text) {
  ws.write(net::buffer(std::string(text)));
}

store::Value BackendFixture::receive(LiveSocket& ws) {
  beast::flat_buffer buffer;
  ws.read(buffer);
  return store::decodeJson(beast::buffers_to_string(buffer.data()));
}

}  // namespace quillmere::testing
