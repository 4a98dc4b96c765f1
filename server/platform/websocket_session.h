// WebSocket connections of the server. A WebSocketHandler receives each
// connection's open, messages and close; a WebSocketConnection is the handle
// it keeps to send to one client.
//
// Each connection owns its socket, its read buffer and a bounded queue of
// outgoing messages: a client that reads too slowly for its backlog is
// disconnected instead of making the server buffer without bound. Liveness is
// checked with pings while idle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "http_types.h"

namespace quillmere::platform {

struct WebSocketLimits {
  std::size_t max_message_bytes = 4 * 1024 * 1024;  // larger frames close the connection (1009)
  std::size_t max_backlog_bytes = 8 * 1024 * 1024;  // queued but unsent; beyond it: close (1008)
  unsigned idle_ping_seconds = 30;                  // ping after this much silence
  unsigned handshake_timeout_seconds = 10;
};

class WebSocketConnection {
 public:
  virtual ~WebSocketConnection() = default;
  // Queues a text message. Thread-safe; never blocks. Ignored after close.
  virtual void send(std::string text) = 0;
  // Closes with a normal close frame after what is already queued.
  virtual void close() = 0;
  // Unique for the server's lifetime; handy as a map key.
  virtual std::uint64_t id() const = 0;
};

// Called on the server's I/O threads; calls for one connection never overlap
// each other, calls for different connections may run concurrently.
class WebSocketHandler {
 public:
  virtual ~WebSocketHandler() = default;
  virtual void onOpen(const std::shared_ptr<WebSocketConnection>& connection,
                      const HttpRequest& upgrade) = 0;
  virtual void onMessage(const std::shared_ptr<WebSocketConnection>& connection,
                         std::string_view text) = 0;
  // Exactly once per opened connection, whatever ended it.
  virtual void onClose(const std::shared_ptr<WebSocketConnection>& connection) = 0;
};

}  // namespace quillmere::platform
