// Internal to the HTTP server: the state its connections share, and the
// interface through which stop() reaches every open connection.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http_server.h"

namespace quillmere::platform::detail {

class ServerSession {
 public:
  virtual ~ServerSession() = default;
  // Ends the connection soon: after the answer being written, if any.
  virtual void shutdown() = 0;
};

struct WebSocketRoute {
  std::shared_ptr<WebSocketHandler> handler;
  WebSocketLimits limits;
  UpgradeCheck allow;
};

struct HttpServerState {
  HttpHandler handler;
  HttpLimits limits;
  unsigned thread_count = 1;
  std::map<std::string, WebSocketRoute, std::less<>> websocket_routes;  // fixed before start()
  SlowRequestCheck slow;            // fixed before start(); empty: nothing is slow
  unsigned worker_count = 0;
  // The worker threads for slow requests; created by start(), joined by stop()
  // after the I/O threads.
  std::optional<boost::asio::thread_pool> workers;

  boost::asio::io_context ioc;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
  std::optional<boost::asio::ip::tcp::acceptor> acceptor;
  // Pauses accepting while the process is out of descriptors (see acceptNext);
  // used on the acceptor's strand only, like the counters below.
  std::optional<boost::asio::steady_timer> accept_pause;
  std::chrono::steady_clock::time_point last_accept_warning{};
  std::uint64_t accept_failures_unreported = 0;
  std::vector<std::thread> threads;

  std::mutex mutex;
  std::condition_variable all_threads_done;
  unsigned running_threads = 0;
  bool started = false;
  bool stopping = false;
  std::vector<std::weak_ptr<ServerSession>> sessions;

  // Remembers a session so that stop() can end it; false once stopping.
  bool track(const std::shared_ptr<ServerSession>& session) {
    std::lock_guard lock(mutex);
    if (stopping) return false;
    std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
    sessions.push_back(session);
    return true;
  }
};

// Takes over an upgraded connection (websocket_session.cpp).
void startWebSocketSession(boost::asio::ip::tcp::socket socket, HttpRequest upgrade,
                           const WebSocketRoute& route, HttpServerState& server);

}  // namespace quillmere::platform::detail
