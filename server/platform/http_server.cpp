/*
 * Runs the accept loop and thread pool behind HttpServer. start() binds the acceptor on a strand,
 * queues the first accept and launches the I/O threads. Each accepted socket gets a session, and
 * the next accept is queued at once, so one accept is pending at a time. Failed accepts are
 * counted, logged at most every ten seconds and retried after a short pause. stop() sets the
 * shared stopping flag under the mutex, closes the acceptor on its strand, shuts down live
 * sessions and waits a grace period for the threads.
 */
#include "http_server.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "http_server_state.h"
#include "http_session.h"

namespace quillmere::platform {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// How long stop() waits for answers in flight before abandoning them.
constexpr auto kStopGrace = std::chrono::seconds(5);

// After a failed accept: out of descriptors (or memory) the same accept would
// fail again at once, so wait before the next one instead of spinning.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// Failed accepts are logged at most once per interval, with their count.
constexpr auto kAcceptWarningInterval = std::chrono::seconds(10);

void acceptNext(detail::HttpServerState& server);

void reportAcceptFailure(detail::HttpServerState& server, const beast::error_code& ec) {
  // The count grows through the interval, and each warning reports the total and resets it; for
  // example, 37 failures within ten seconds give one line saying 37.
  ++server.accept_failures_unreported;
  auto now = std::chrono::steady_clock::now();
  if (now - server.last_accept_warning < kAcceptWarningInterval) return;
  spdlog::warn("http: accept failed ({} times since the last report): {}",
               server.accept_failures_unreported, ec.message());
  server.last_accept_warning = now;
  server.accept_failures_unreported = 0;
}

void pauseThenAccept(detail::HttpServerState& server) {
  server.accept_pause->expires_after(kAcceptPause);
  server.accept_pause->async_wait([&server](beast::error_code ec) {
    if (ec) return;  // cancelled: stopping
    std::lock_guard lock(server.mutex);
    // Rechecked under the mutex because stop() may have closed the acceptor while the timer ran.
    if (server.stopping || !server.acceptor->is_open()) return;
    acceptNext(server);
  });
}

void acceptNext(detail::HttpServerState& server) {
  // Each connection gets its own strand, so its handlers never run at the same time even with
  // several I/O threads.
  server.acceptor->async_accept(net::make_strand(server.ioc),
                                [&server](beast::error_code ec, tcp::socket socket) {
                                  if (!ec) {
                                    detail::startHttpSession(std::move(socket), server);
                                    return acceptNext(server);
                                  }
                                  {
                                    std::lock_guard lock(server.mutex);
                                    // A failure caused by stop() closing the acceptor ends the
                                    // loop here instead of queueing another accept.
                                    if (server.stopping || !server.acceptor->is_open()) return;
                                  }
                                  // An aborted accept while not stopping is retried at once and is
                                  // not counted as a failure.
                                  if (ec == net::error::operation_aborted)
                                    return acceptNext(server);
                                  reportAcceptFailure(server, ec);
                                  pauseThenAccept(server);
                                });
}

}  // namespace

HttpServer::HttpServer(HttpHandler handler, unsigned threads, HttpLimits limits)
    : state_(std::make_unique<detail::HttpServerState>()) {
  state_->handler = std::move(handler);
  state_->limits = limits;
  // Zero is raised to one so that there is always a thread to run the io_context.
  state_->thread_count = threads == 0 ? 1 : threads;
}

HttpServer::~HttpServer() { stop(); }

void HttpServer::addWebSocketRoute(std::string path, std::shared_ptr<WebSocketHandler> handler,
                                   UpgradeCheck allow, WebSocketLimits limits) {
  state_->websocket_routes[std::move(path)] = {std::move(handler), limits, std::move(allow)};
}

void HttpServer::runOffIoThreads(SlowRequestCheck slow, unsigned workers) {
  state_->slow = std::move(slow);
  state_->worker_count = workers == 0 ? 1 : workers;
}

std::uint16_t HttpServer::start(const std::string& address, std::uint16_t port) {
  auto& s = *state_;
  // The worker pool exists only when runOffIoThreads supplied a slow-request check.
  if (s.slow) s.workers.emplace(s.worker_count);
  tcp::endpoint endpoint{net::ip::make_address(address), port};
  s.acceptor.emplace(net::make_strand(s.ioc));
  s.accept_pause.emplace(s.acceptor->get_executor());
  s.acceptor->open(endpoint.protocol());
  s.acceptor->set_option(net::socket_base::reuse_address(true));
  s.acceptor->bind(endpoint);
  s.acceptor->listen(net::socket_base::max_listen_connections);
  // Read back so that a request for port 0 returns the port the system picked.
  auto bound = s.acceptor->local_endpoint().port();

  // The work guard keeps run() from returning while nothing is queued; stop() releases it.
  s.work.emplace(s.ioc.get_executor());
  acceptNext(s);
  {
    std::lock_guard lock(s.mutex);
    s.started = true;
    // Counted before any thread starts, so a thread that exits early cannot decrement first.
    s.running_threads = s.thread_count;
  }
  for (unsigned i = 0; i < s.thread_count; ++i) {
    s.threads.emplace_back([state = state_.get()] {
      for (;;) {
        try {
          // run() returns only when the work runs out or the io_context is stopped. An exception
          // from a handler is logged, and the loop calls run() again so the thread stays alive.
          state->ioc.run();
          break;
        } catch (const std::exception& error) {
          spdlog::error("http: server thread: {}", error.what());
        }
      }
      std::lock_guard lock(state->mutex);
      if (--state->running_threads == 0) state->all_threads_done.notify_all();
    });
  }
  return bound;
}

std::size_t HttpServer::openConnections() const {
  std::lock_guard lock(state_->mutex);
  // Sessions are held weakly, and entries for closed connections remain in the list, so only
  // unexpired ones are counted.
  return static_cast<std::size_t>(std::count_if(state_->sessions.begin(), state_->sessions.end(),
                                                [](const auto& weak) { return !weak.expired(); }));
}

void HttpServer::stop() {
  auto& s = *state_;
  std::vector<std::shared_ptr<detail::ServerSession>> sessions;
  {
    std::lock_guard lock(s.mutex);
    // A call before start() or a second call returns here.
    if (!s.started || s.stopping) return;
    s.stopping = true;
    for (auto& weak : s.sessions) {
      // Sessions are locked into strong pointers under the mutex and shut down after it is
      // released.
      if (auto session = weak.lock()) sessions.push_back(std::move(session));
    }
    s.sessions.clear();
  }
  // Closing on the acceptor's strand keeps the close from running alongside a pending accept
  // handler.
  net::post(s.acceptor->get_executor(), [state = state_.get()] {
    beast::error_code ignored;
    state->acceptor->close(ignored);
    state->accept_pause->cancel();
  });
  for (auto& session : sessions) session->shutdown();
  sessions.clear();
  s.work.reset();
  {
    std::unique_lock lock(s.mutex);
    // After kStopGrace (five seconds) without every thread returning, ioc.stop() makes run()
    // return and abandons whatever is still queued.
    if (!s.all_threads_done.wait_for(lock, kStopGrace, [&] { return s.running_threads == 0; })) {
      spdlog::warn("http: stopping, abandoning connections still open after {}s",
                   kStopGrace.count());
      s.ioc.stop();
    }
  }
  for (auto& thread : s.threads) thread.join();
  s.threads.clear();
  // A slow answer abandoned above still runs to its end before the handler's
  // objects may go away.
  if (s.workers) s.workers->join();
}

}  // namespace quillmere::platform
