/*
 * Serves HTTP on a loopback port chosen by the system, one connection at a time, on its own
 * thread. serve accepts a connection, reads one request and records its target, authorization, key
 * header and body under the mutex. It then copies the current answer, sleeps for the set delay and
 * replies. Tests set the reply with answer() and read last() and requests(). The destructor sets
 * stopping_ and connects once to itself, so the blocking accept returns and the thread can be
 * joined.
 */
#include "fake_endpoint.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace quillmere::ai::testing {

namespace net = boost::asio;
namespace http = boost::beast::http;
using net::ip::tcp;

FakeEndpoint::FakeEndpoint()
    : acceptor_(ioc_, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0)) {
  thread_ = std::thread([this] { serve(); });
}

FakeEndpoint::~FakeEndpoint() {
  stopping_ = true;
  boost::system::error_code ignored;
  // Wakes the blocking accept with one last connection.
  tcp::socket poke(ioc_);
  poke.connect(acceptor_.local_endpoint(), ignored);
  thread_.join();
}

void FakeEndpoint::answer(unsigned status, std::string body, std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  status_ = status;
  body_ = std::move(body);
  delay_ = delay;
}

std::string FakeEndpoint::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/api";
}

ReceivedRequest FakeEndpoint::last() const {
  std::lock_guard lock(mutex_);
  return last_;
}

void FakeEndpoint::serve() {
  while (!stopping_) {
    tcp::socket socket(ioc_);
    boost::system::error_code error;
    acceptor_.accept(socket, error);
    if (error || stopping_) return;
    boost::beast::flat_buffer buffer;
    http::request<http::string_body> request;
    http::read(socket, buffer, request, error);
    if (error) continue;
    unsigned status;
    std::string body;
    std::chrono::milliseconds delay;
    {
      std::lock_guard lock(mutex_);
      last_ = {std::string(request.target()), std::string(request[http::field::authorization]),
               std::string(request["x-goog-api-key"]), request.body()};
      status = status_;
      body = body_;
      delay = delay_;
    }
    ++requests_;
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    // Status is cast straight from the test's number, and 11 means HTTP/1.1.
    http::response<http::string_body> response{static_cast<http::status>(status), 11};
    response.set(http::field::content_type, "application/json");
    response.body() = body;
    response.prepare_payload();
    http::write(socket, response, error);
  }
}

}  // namespace quillmere::ai::testing
