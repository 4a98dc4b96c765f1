#include "websocket_session.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>

#include "http_server_state.h"

namespace quillmere::platform::detail {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

std::atomic<std::uint64_t> next_connection_id{1};

// One WebSocket client. Everything below runs on the connection's strand;
// send() and close() post onto it, so they are safe from any thread.
class WebSocketSession : public ServerSession,
                         public WebSocketConnection,
                         public std::enable_shared_from_this<WebSocketSession> {
 public:
  WebSocketSession(tcp::socket&& socket, HttpRequest upgrade, const WebSocketRoute& route)
      : ws_(std::move(socket)),
        upgrade_(std::move(upgrade)),
        handler_(route.handler),
        limits_(route.limits),
        id_(next_connection_id++) {}

  void run() {
    net::dispatch(ws_.get_executor(), [self = shared_from_this()] { self->accept(); });
  }

  void send(std::string text) override {
    net::post(ws_.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
      self->enqueue(std::move(text));
    });
  }

  void close() override {
    net::post(ws_.get_executor(), [self = shared_from_this()] { self->closeGracefully(); });
  }

  // Server stop: close, but don't let a client that never answers the close
  // frame hold the stop up for long.
  void shutdown() override {
    net::post(ws_.get_executor(), [self = shared_from_this()] {
      websocket::stream_base::timeout timeout{};
      timeout.handshake_timeout = std::chrono::seconds(1);
      timeout.idle_timeout = std::chrono::seconds(1);
      timeout.keep_alive_pings = false;
      self->ws_.set_option(timeout);
      self->closeGracefully();
    });
  }

  std::uint64_t id() const override { return id_; }

 private:
  void accept() {
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::seconds(limits_.handshake_timeout_seconds);
    // Beast pings after half the idle timeout and gives up after all of it.
    timeout.idle_timeout = std::chrono::seconds(2 * limits_.idle_ping_seconds);
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    ws_.read_message_max(limits_.max_message_bytes);
    ws_.async_accept(upgrade_, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return;  // the client left during the handshake; nothing was opened
      self->opened_ = true;
      self->handler_->onOpen(self, self->upgrade_);
      self->upgrade_ = {};
      self->read();
    });
  }

  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) {
        if (ec == websocket::error::message_too_big) {
          spdlog::info("live: websocket {}: message over {} bytes, closing", self->id_,
                       self->limits_.max_message_bytes);
        }
        return self->finish();
      }
      auto data = self->buffer_.cdata();
      std::string_view text(static_cast<const char*>(data.data()), data.size());
      self->handler_->onMessage(self, text);
      self->buffer_.consume(self->buffer_.size());
      self->read();
    });
  }

  void enqueue(std::string text) {
    if (closing_) return;
    if (backlog_bytes_ + text.size() > limits_.max_backlog_bytes) {
      spdlog::info("live: websocket {}: client too slow ({} bytes unsent), disconnecting", id_,
                   backlog_bytes_);
      return abort();
    }
    backlog_bytes_ += text.size();
    queue_.push_back(std::move(text));
    if (!writing_) write();
  }

  void write() {
    writing_ = true;
    ws_.text(true);
    ws_.async_write(net::buffer(queue_.front()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      // The message written stays queued until here: Beast reads it in place.
                      self->backlog_bytes_ -= self->queue_.front().size();
                      self->queue_.pop_front();
                      self->writing_ = false;
                      if (ec || self->aborted_) return self->abort();
                      if (!self->queue_.empty() && !self->closing_) return self->write();
                      if (self->close_after_write_) self->closeGracefully();
                    });
  }

  void closeGracefully() {
    if (closing_ || !opened_) {
      if (!opened_) abort();
      return;
    }
    if (writing_ || !queue_.empty()) {
      close_after_write_ = true;  // what is queued goes out first
      return;
    }
    closing_ = true;
    ws_.async_close(websocket::close_code::normal,
                    [self = shared_from_this()](beast::error_code) { self->finish(); });
  }

  // Drops the connection without a close handshake. A write in flight still
  // owns the front of the queue; its completion comes back here to clear it.
  void abort() {
    closing_ = true;
    aborted_ = true;
    if (!writing_) {
      queue_.clear();
      backlog_bytes_ = 0;
    }
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).socket().close(ignored);
    finish();
  }

  void finish() {
    closing_ = true;
    if (opened_ && !finished_) {
      finished_ = true;
      handler_->onClose(shared_from_this());
    }
  }

  websocket::stream<beast::tcp_stream> ws_;
  HttpRequest upgrade_;
  std::shared_ptr<WebSocketHandler> handler_;
  WebSocketLimits limits_;
  std::uint64_t id_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  std::size_t backlog_bytes_ = 0;
  bool writing_ = false;
  bool opened_ = false;
  bool closing_ = false;
  bool close_after_write_ = false;
  bool finished_ = false;
  bool aborted_ = false;
};

}  // namespace

void startWebSocketSession(tcp::socket socket, HttpRequest upgrade, const WebSocketRoute& route,
                           HttpServerState& server) {
  auto session = std::make_shared<WebSocketSession>(std::move(socket), std::move(upgrade), route);
  if (server.track(session)) session->run();
}

}  // namespace quillmere::platform::detail
