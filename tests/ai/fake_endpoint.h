// A tiny HTTP endpoint on loopback standing in for a remote AI service: it
// answers every request with the status and body set by the test (after an
// optional delay) and records what it received.
#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace quillmere::ai::testing {

struct ReceivedRequest {
  std::string target;
  std::string authorization;
  std::string api_key_header;
  std::string body;
};

class FakeEndpoint {
 public:
  FakeEndpoint();
  ~FakeEndpoint();

  void answer(unsigned status, std::string body, std::chrono::milliseconds delay = {});
  std::string baseUrl() const;
  ReceivedRequest last() const;
  int requests() const { return requests_; }

 private:
  void serve();

  boost::asio::io_context ioc_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  unsigned status_ = 200;
  std::string body_;
  std::chrono::milliseconds delay_{};
  ReceivedRequest last_;
};

}  // namespace quillmere::ai::testing
