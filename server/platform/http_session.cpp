#include "http_session.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <optional>

#include "request_id.h"

namespace quillmere::platform::detail {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

HttpResponse plainResponse(http::status status, unsigned version, std::string_view text) {
  HttpResponse response{status, version};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.body() = std::string(text) + "\n";
  return response;
}

// Read a request, answer it, repeat while the client keeps the connection
// alive. All of its work runs on its own strand. The server state outlives
// every session: the server joins its threads (and so destroys any abandoned
// session) before the state goes away.
class HttpSession : public ServerSession, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket&& socket, HttpServerState& server)
      : stream_(std::move(socket)), server_(server) {}

  void run() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->doRead(); });
  }

  void shutdown() override {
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
    parser_->body_limit(largestBodyLimit());
    reading_ = true;
    // Between requests the connection may idle; once a request has begun
    // (or on a new connection) its headers must arrive within the header
    // timeout, so trickling clients cannot hold connections for long.
    if (answered_any_ && buffer_.size() == 0) {
      stream_.expires_after(std::chrono::seconds(server_.limits.idle_timeout_seconds));
      stream_.async_read_some(buffer_.prepare(kFirstReadBytes),
                              [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                self->buffer_.commit(n);
                                if (ec == net::error::eof) ec = http::error::end_of_stream;
                                if (ec) return self->onRead(ec);
                                self->readHeader();
                              });
      return;
    }
    readHeader();
  }

  void readHeader() {
    stream_.expires_after(std::chrono::seconds(server_.limits.header_timeout_seconds));
    http::async_read_header(
        stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
          if (ec || self->parser_->is_done()) return self->onRead(ec);
          if (!self->applyBodyLimit()) return;
          self->stream_.expires_after(
              std::chrono::seconds(self->server_.limits.idle_timeout_seconds));
          http::async_read(
              self->stream_, self->buffer_, *self->parser_,
              [self](beast::error_code body_ec, std::size_t) { self->onRead(body_ec); });
        });
  }

  // Some paths take larger bodies than the default; the limit is known once
  // the request line has been read.
  // The parser checks a declared length against its limit while reading the
  // headers, so it starts with the largest limit and the path's own limit is
  // applied here. False (with the answer under way) when the body is too large.
  bool applyBodyLimit() {
    const auto& by_path = server_.limits.body_limits_by_path;
    if (by_path.empty()) return true;
    auto target = parser_->get().target();
    auto found = by_path.find(target.substr(0, target.find('?')));
    auto limit = found != by_path.end() ? found->second : server_.limits.max_body_bytes;
    if (auto length = parser_->content_length(); length && *length > limit) {
      onRead(http::error::body_limit);
      return false;
    }
    parser_->body_limit(limit);
    return true;
  }

  std::size_t largestBodyLimit() const {
    auto largest = server_.limits.max_body_bytes;
    for (const auto& [path, limit] : server_.limits.body_limits_by_path)
      largest = std::max(largest, limit);
    return largest;
  }

  void onRead(beast::error_code ec) {
    reading_ = false;
    answered_any_ = true;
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

    beast::error_code peer_error;
    auto peer = stream_.socket().remote_endpoint(peer_error).address();
    HttpRequest request(parser_->release(), peer);
    if (beast::websocket::is_upgrade(request)) return upgrade(std::move(request));
    if (server_.slow && server_.workers && server_.slow(request))
      return answerOnWorker(std::move(request));
    auto response = answer(request);
    respond(request, std::move(response));
  }

  HttpResponse answer(const HttpRequest& request) {
    RequestScope scope(requestIdFor(request["X-Request-Id"]));
    auto response = [&] {
      try {
        return server_.handler(request);
      } catch (const std::exception& error) {
        spdlog::error("http: {} {} failed: {}", std::string(request.method_string()),
                      std::string(request.target()), error.what());
        return plainResponse(
            http::status::internal_server_error, request.version(),
            "Internal server error (request " + std::string(currentRequestId()) + ")");
      }
    }();
    response.set("X-Request-Id", currentRequestId());
    return response;
  }

  // Runs the handler on a worker thread and writes its answer back on this
  // session's strand. The work guard keeps the I/O threads running until the
  // answer is handed back, also while the server stops. No read is pending
  // meanwhile, so the session's state is untouched until then.
  void answerOnWorker(HttpRequest request) {
    stream_.expires_never();
    net::post(*server_.workers, [self = shared_from_this(), request = std::move(request),
                                 guard = net::make_work_guard(stream_.get_executor())]() mutable {
      auto response = self->answer(request);
      net::post(self->stream_.get_executor(),
                [self, request = std::move(request), response = std::move(response)]() mutable {
                  self->stream_.expires_after(
                      std::chrono::seconds(self->server_.limits.idle_timeout_seconds));
                  self->respond(request, std::move(response));
                });
    });
  }

  void respond(const HttpRequest& request, HttpResponse response) {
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

  void upgrade(HttpRequest request) {
    auto target = request.target();
    auto path = target.substr(0, target.find('?'));
    auto route = server_.websocket_routes.find(path);
    if (route == server_.websocket_routes.end()) {
      return writeAndClose(
          plainResponse(http::status::not_found, request.version(), "No WebSocket endpoint here"));
    }
    if (route->second.allow && !route->second.allow(request)) {
      return writeAndClose(
          plainResponse(http::status::forbidden, request.version(), "Origin not allowed"));
    }
    stream_.expires_never();
    startWebSocketSession(stream_.release_socket(), std::move(request), route->second, server_);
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

  // Stops sending, then reads and drops what the client still sends until it closes its side
  // (for a moment and a bounded amount at most): closing with unread data would reset the
  // connection, and a client still sending a refused body would lose the answer.
  void doClose() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    drain();
  }

  void drain() {
    stream_.async_read_some(
        boost::asio::buffer(drain_buffer_),
        [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
          self->drained_ += bytes;
          // End of stream, the deadline or enough bytes: the socket closes with the session.
          if (ec || self->drained_ > kLingerBytes) return;
          self->drain();
        });
  }

  beast::tcp_stream stream_;
  HttpServerState& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<HttpResponse> response_;
  bool reading_ = false;
  bool answered_any_ = false;  // a request was read on this connection
  static constexpr std::size_t kFirstReadBytes = 4096;
  static constexpr std::chrono::seconds kLingerTime{2};
  static constexpr std::size_t kLingerBytes = 16 * 1024 * 1024;
  std::array<char, 16 * 1024> drain_buffer_{};
  std::size_t drained_ = 0;
  bool closing_ = false;
};

}  // namespace

void startHttpSession(tcp::socket socket, HttpServerState& server) {
  auto session = std::make_shared<HttpSession>(std::move(socket), server);
  if (server.track(session)) session->run();
}

}  // namespace quillmere::platform::detail
