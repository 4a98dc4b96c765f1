#include "http_server.h"

#include <spdlog/spdlog.h>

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

namespace quillmere::platform {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

class HttpSession;

namespace detail {

struct HttpServerState {
  HttpHandler handler;
  HttpLimits limits;
  unsigned thread_count = 1;

  net::io_context ioc;
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
  std::optional<tcp::acceptor> acceptor;
  std::vector<std::thread> threads;

  std::mutex mutex;
  std::condition_variable all_threads_done;
  unsigned running_threads = 0;
  bool started = false;
  bool stopping = false;
  std::vector<std::weak_ptr<HttpSession>> sessions;
};

}  // namespace detail

namespace {

// How long stop() waits for answers in flight before abandoning them.
constexpr auto kStopGrace = std::chrono::seconds(5);

HttpResponse plainResponse(http::status status, unsigned version, std::string_view text) {
  HttpResponse response{status, version};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.body() = std::string(text) + "\n";
  return response;
}

}  // namespace

// One client connection: read a request, answer it, repeat while the client
// keeps the connection alive. All of its work runs on its own strand.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // The server state outlives every session: the server joins its threads
  // (and so destroys any abandoned session) before the state goes away.
  HttpSession(tcp::socket&& socket, detail::HttpServerState& server)
      : stream_(std::move(socket)), server_(server) {}

  void run() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->doRead(); });
  }

  // Closes the connection once the answer being written (if any) is out.
  void shutdown() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
      self->closing_ = true;
      if (self->reading_) {
        beast::error_code ignored;
        self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        self->stream_.socket().close(ignored);
      }
    });
  }

 private:
  void doRead() {
    if (closing_) return doClose();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.limits.max_header_bytes));
    parser_->body_limit(server_.limits.max_body_bytes);
    stream_.expires_after(std::chrono::seconds(server_.limits.idle_timeout_seconds));
    reading_ = true;
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    reading_ = false;
    if (ec == http::error::end_of_stream) return doClose();
    if (ec == beast::error::timeout || ec == net::error::operation_aborted ||
        ec == net::error::bad_descriptor || ec == net::error::connection_reset) {
      return;
    }
    if (ec == http::error::header_limit) {
      return writeAndClose(plainResponse(http::status::request_header_fields_too_large, 11,
                                         "Request header too large"));
    }
    if (ec == http::error::body_limit) {
      return writeAndClose(plainResponse(http::status::payload_too_large, 11, "Request too large"));
    }
    if (ec) {
      return writeAndClose(plainResponse(http::status::bad_request, 11, "Malformed request"));
    }

    auto request = parser_->release();
    HttpResponse response;
    try {
      response = server_.handler(request);
    } catch (const std::exception& error) {
      spdlog::error("request {} {} failed: {}", std::string(request.method_string()),
                    std::string(request.target()), error.what());
      response = plainResponse(http::status::internal_server_error, request.version(),
                               "Internal server error");
    }
    response.version(request.version());
    response.keep_alive(request.keep_alive() && !closing_);
    response.prepare_payload();
    if (request.method() == http::verb::head) {
      auto length = response.body().size();
      response.body().clear();
      response.content_length(length);
    }
    write(std::move(response));
  }

  void writeAndClose(HttpResponse response) {
    response.keep_alive(false);
    response.prepare_payload();
    write(std::move(response));
  }

  void write(HttpResponse response) {
    response_ = std::move(response);
    http::async_write(
        stream_, *response_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
  }

  void onWrite(beast::error_code ec) {
    bool keep_alive = response_->keep_alive();
    response_.reset();
    if (ec) return;
    if (!keep_alive || closing_) return doClose();
    doRead();
  }

  void doClose() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  beast::tcp_stream stream_;
  detail::HttpServerState& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<HttpResponse> response_;
  bool reading_ = false;
  bool closing_ = false;
};

namespace {

void acceptNext(detail::HttpServerState& server) {
  server.acceptor->async_accept(
      net::make_strand(server.ioc), [&server](beast::error_code ec, tcp::socket socket) {
        if (ec) {
          if (ec != net::error::operation_aborted) spdlog::warn("accept failed: {}", ec.message());
          std::lock_guard lock(server.mutex);
          if (server.stopping || !server.acceptor->is_open()) return;
        } else {
          auto session = std::make_shared<HttpSession>(std::move(socket), server);
          {
            std::lock_guard lock(server.mutex);
            if (server.stopping) return;
            std::erase_if(server.sessions, [](const auto& weak) { return weak.expired(); });
            server.sessions.push_back(session);
          }
          session->run();
        }
        acceptNext(server);
      });
}

}  // namespace

HttpServer::HttpServer(HttpHandler handler, unsigned threads, HttpLimits limits)
    : state_(std::make_unique<detail::HttpServerState>()) {
  state_->handler = std::move(handler);
  state_->limits = limits;
  state_->thread_count = threads == 0 ? 1 : threads;
}

HttpServer::~HttpServer() { stop(); }

std::uint16_t HttpServer::start(const std::string& address, std::uint16_t port) {
  auto& s = *state_;
  tcp::endpoint endpoint{net::ip::make_address(address), port};
  s.acceptor.emplace(net::make_strand(s.ioc));
  s.acceptor->open(endpoint.protocol());
  s.acceptor->set_option(net::socket_base::reuse_address(true));
  s.acceptor->bind(endpoint);
  s.acceptor->listen(net::socket_base::max_listen_connections);
  auto bound = s.acceptor->local_endpoint().port();

  s.work.emplace(s.ioc.get_executor());
  acceptNext(s);
  {
    std::lock_guard lock(s.mutex);
    s.started = true;
    s.running_threads = s.thread_count;
  }
  for (unsigned i = 0; i < s.thread_count; ++i) {
    s.threads.emplace_back([state = state_.get()] {
      for (;;) {
        try {
          state->ioc.run();
          break;
        } catch (const std::exception& error) {
          spdlog::error("server thread: {}", error.what());
        }
      }
      std::lock_guard lock(state->mutex);
      if (--state->running_threads == 0) state->all_threads_done.notify_all();
    });
  }
  return bound;
}

void HttpServer::stop() {
  auto& s = *state_;
  std::vector<std::shared_ptr<HttpSession>> sessions;
  {
    std::lock_guard lock(s.mutex);
    if (!s.started || s.stopping) return;
    s.stopping = true;
    for (auto& weak : s.sessions) {
      if (auto session = weak.lock()) sessions.push_back(std::move(session));
    }
    s.sessions.clear();
  }
  net::post(s.acceptor->get_executor(), [state = state_.get()] {
    beast::error_code ignored;
    state->acceptor->close(ignored);
  });
  for (auto& session : sessions) session->shutdown();
  sessions.clear();
  s.work.reset();
  {
    std::unique_lock lock(s.mutex);
    if (!s.all_threads_done.wait_for(lock, kStopGrace, [&] { return s.running_threads == 0; })) {
      spdlog::warn("server stop: abandoning connections still open after {}s", kStopGrace.count());
      s.ioc.stop();
    }
  }
  for (auto& thread : s.threads) thread.join();
  s.threads.clear();
}

}  // namespace quillmere::platform
