/*
 * Runs a small HTTP server on a free loopback port in a background thread that serves one
 * connection at a time. Each request is read, recorded with its path's attempt count under the
 * mutex, and answered with the status the scripted function gives; then the connection is closed.
 * Members start in declaration order, so the acceptor is bound before thread_ starts serve(). The
 * destructor sets the stop flag and then connects to itself, so the blocking accept returns and
 * the loop ends.
 */
#include "loopback_push_service.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace quillmere::testing {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

}  // namespace

// Port 0 lets the system pick a free port, which url() reads back from the acceptor. With no
// script given, every request is answered 201.
LoopbackPushService::LoopbackPushService(std::function<int(const std::string&, int)> status)
    : status_(status ? std::move(status) : [](const std::string&, int) { return 201; }),
      acceptor_(ioc_, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
      thread_([this] { serve(); }) {}

LoopbackPushService::~LoopbackPushService() {
  // A connection of its own wakes the blocking accept(), which then sees the stop.
  stopping_ = true;
  boost::system::error_code ignored;
  tcp::socket poke(ioc_);
  poke.connect(acceptor_.local_endpoint(), ignored);
  thread_.join();
}

std::string LoopbackPushService::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
}

std::vector<ReceivedPush> LoopbackPushService::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::map<std::string, int> LoopbackPushService::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

void LoopbackPushService::serve() {
  while (true) {
    tcp::socket socket(ioc_);
    boost::system::error_code error;
    acceptor_.accept(socket, error);
    // The stop flag is checked after accept, so the destructor's wake-up connection is never read
    // or counted.
    if (error || stopping_) return;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    http::read(socket, buffer, request, error);
    // A request that fails to parse is dropped unanswered and is neither recorded nor counted.
    if (error) continue;
    ReceivedPush push{std::string(request.target()),
                      std::string(request[http::field::authorization]),
                      std::string(request[http::field::content_encoding]),
                      std::string(request["TTL"]), request.body()};
    int attempt = 0;
    {
      std::lock_guard lock(mutex_);
      // The counter is raised before the script is called, so a path's first POST reaches status_
      // as attempt 1 and its third as attempt 3.
      attempt = ++counts_[push.path];
      received_.push_back(push);
    }
    // status_ runs outside the lock, so a script can call received() or counts() without
    // deadlocking.
    http::response<http::string_body> response{
        static_cast<http::status>(status_(push.path, attempt)), request.version()};
    // Closing after each answer means every POST arrives on a new connection, which fits the
    // accept-one-read-one loop.
    response.keep_alive(false);
    response.body() = "scripted answer";
    response.prepare_payload();
    http::write(socket, response, error);
    socket.shutdown(tcp::socket::shutdown_both, error);
  }
}

}  // namespace quillmere::testing
