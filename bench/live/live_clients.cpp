/*
 * Implements LiveClients. open() records how many clients are wanted and starts up to in_flight of
 * them. Each Client connects, does the WebSocket handshake on /v1/live and reports the outcome
 * through opened(), which counts it and starts the next pending client, so each finished opening
 * makes room for one more. After the handshake a client starts its read loop and writes its listen
 * frames one at a time. Every frame read is classified by its prefix and passed to on_frame_ with
 * the client's index and arrival time. Handlers keep their Client alive through shared_from_this;
 * closeAll() detaches each client from its owner and closes its socket.
 */
#include "live_clients.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

namespace quillmere::bench {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// Frames begin with their type ({"t":"snapshot",...}), so the prefix names it
// without decoding the documents.
FrameKind kindOf(std::string_view frame) {
  // substr clamps to the frame's length, so a frame shorter than the prefix simply fails to match.
  auto starts = [&](std::string_view prefix) { return frame.substr(0, prefix.size()) == prefix; };
  if (starts(R"({"t":"changes")")) return FrameKind::kChanges;
  if (starts(R"({"t":"snapshot")")) return FrameKind::kSnapshot;
  if (starts(R"({"t":"error")")) return FrameKind::kError;
  return FrameKind::kOther;
}

}  // namespace

// One connection. owner_ is the link back to the counters and the callback; once close() clears
// it, the remaining handlers return without reporting.
class LiveClients::Client : public std::enable_shared_from_this<Client> {
 public:
  Client(LiveClients& owner, std::size_t index, std::vector<std::string> frames)
      : owner_(&owner), index_(index), frames_(std::move(frames)), ws_(owner.ioc_) {}

  void start() {
    const tcp::endpoint server{net::ip::make_address("127.0.0.1"), owner_->port_};
    ws_.next_layer().async_connect(server, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->openFailed("connect", ec);
      // The suggested client timeouts are set only after the TCP connect succeeds, so they govern
      // the handshake and everything after it.
      self->ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
      self->ws_.async_handshake("127.0.0.1", "/v1/live", [self](beast::error_code ec) {
        if (ec) return self->openFailed("handshake", ec);
        // owner_ can already be null here if closeAll() ran while the handshake was pending.
        if (self->owner_) self->owner_->opened(true, {});
        // The read loop starts before the first write, so a snapshot that arrives while later
        // listen frames are still being written is read at once.
        self->read();
        self->writeNext();
      });
    });
  }

  void close() {
    // Cleared first, so handlers that complete after this, with an error or with data, never call
    // into a LiveClients that may already be destroyed.
    owner_ = nullptr;
    beast::error_code ignored;
    // Closing the TCP socket directly skips the WebSocket close handshake; pending operations
    // finish with an error and their handlers return.
    ws_.next_layer().close(ignored);
  }

 private:
  void openFailed(const char* step, beast::error_code ec) {
    if (owner_) owner_->opened(false, std::string(step) + ": " + ec.message());
  }

  void writeNext() {
    // Writes run strictly one after another through the completion handler; a failed write ends
    // the sequence without any report.
    if (next_frame_ >= frames_.size() || !owner_) return;
    ws_.async_write(net::buffer(frames_[next_frame_]),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      if (ec) return;
                      ++self->next_frame_;
                      self->writeNext();
                    });
  }

  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec || !self->owner_) return;
      const auto at = Clock::now();
      const auto data = self->buffer_.cdata();
      std::string_view frame(static_cast<const char*>(data.data()), data.size());
      self->owner_->on_frame_(self->index_, kindOf(frame), at);
      // The whole buffer is consumed, so the next read starts empty and each frame is reported
      // exactly once.
      self->buffer_.consume(self->buffer_.size());
      self->read();
    });
  }

  LiveClients* owner_;
  std::size_t index_;
  std::vector<std::string> frames_;
  std::size_t next_frame_ = 0;
  websocket::stream<tcp::socket> ws_;
  beast::flat_buffer buffer_;
};

LiveClients::LiveClients(net::io_context& ioc, std::uint16_t port, OnFrame on_frame)
    : ioc_(ioc), port_(port), on_frame_(std::move(on_frame)) {}

// Detaches and closes every client, so handlers still queued on the io_context find a null owner_.
LiveClients::~LiveClients() { closeAll(); }

void LiveClients::open(std::size_t count, FramesFor frames, std::size_t in_flight) {
  frames_ = std::move(frames);
  requested_ += count;
  clients_.reserve(requested_);
  // Bounded both by in_flight and by the clients still to start; for example, open(1000) starts
  // 200 clients here and the remaining 800 one by one from opened().
  for (std::size_t i = 0; i < in_flight && started_ < requested_; ++i) openNext();
}

void LiveClients::openNext() {
  if (started_ >= requested_) return;
  // The index is the start order; it is passed both to frames_() and to every on_frame_ call for
  // this client.
  const auto index = started_++;
  auto client = std::make_shared<Client>(*this, index, frames_(index));
  clients_.push_back(client);
  client->start();
}

void LiveClients::opened(bool ok, const std::string& why) {
  if (ok) {
    ++connected_;
  } else {
    // Only the first failure's message is kept; later failures just add to the count.
    if (failed_++ == 0) first_failure_ = why;
  }
  // Success or failure alike frees one slot, so exactly one more client is started, if any remain.
  openNext();
}

void LiveClients::closeAll() {
  for (auto& client : clients_) client->close();
  // Dropping these references leaves each Client alive only as long as one of its handlers still
  // holds it.
  clients_.clear();
}

}  // namespace quillmere::bench
