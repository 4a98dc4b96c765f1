// HttpServer: owns the listening socket, the I/O threads and every open
// connection. Each connection reads a request, hands it to the handler and
// writes the answer, keeping the connection alive while the client asks.
//
// Thread-safety: start() and stop() are called from one controlling thread;
// the handler runs on the server's own threads: the I/O threads, or the
// worker threads for requests marked slow (see runOffIoThreads).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "http_types.h"
#include "websocket_session.h"

namespace quillmere::platform {

namespace detail {
struct HttpServerState;
}

// Decides whether an upgrade request may open a WebSocket (for example by
// its Origin); a refused request is answered 403.
using UpgradeCheck = std::function<bool(const HttpRequest&)>;

// Whether answering this request takes long enough (password hashing, mail,
// outgoing HTTPS) that it must not hold an I/O thread.
using SlowRequestCheck = std::function<bool(const HttpRequest&)>;

struct HttpLimits {
  std::size_t max_header_bytes = 16 * 1024;
  std::size_t max_body_bytes = 1024 * 1024;
  // Exact request paths (query ignored) that accept larger bodies, such as
  // file uploads.
  std::map<std::string, std::size_t, std::less<>> body_limits_by_path;
  // Waiting for the next request on an open connection.
  unsigned idle_timeout_seconds = 60;
  // From a connection's first byte (or its opening) to the end of the
  // request's headers: a client that trickles headers holds a descriptor
  // and a session only this long.
  unsigned header_timeout_seconds = 10;
};

class HttpServer {
 public:
  HttpServer(HttpHandler handler, unsigned threads, HttpLimits limits = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Serves WebSocket upgrades on `path` (exact, query ignored). Call before start().
  void addWebSocketRoute(std::string path, std::shared_ptr<WebSocketHandler> handler,
                         UpgradeCheck allow, WebSocketLimits limits = {});

  // Answers requests for which `slow` is true on `workers` worker threads, so
  // that the I/O threads keep serving other connections meanwhile. Call
  // before start().
  void runOffIoThreads(SlowRequestCheck slow, unsigned workers);

  // Binds and starts serving; returns the bound port (useful with port 0).
  // Throws std::system_error when the address cannot be bound.
  std::uint16_t start(const std::string& address, std::uint16_t port);

  // Stops accepting, lets answers being written or worked on finish, closes
  // idle connections and joins the threads. Safe to call twice.
  void stop();

  // Connections open now (HTTP and WebSocket).
  std::size_t openConnections() const;

 private:
  std::unique_ptr<detail::HttpServerState> state_;
};

}  // namespace quillmere::platform
