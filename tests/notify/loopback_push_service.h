// A push service on loopback for the delivery tests: accepts POSTs on any
// path, records each (path, headers that matter, body) and answers with the
// status the test's script gives for that path and its attempt number.
#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillmere::testing {

struct ReceivedPush {
  std::string path;
  std::string authorization;
  std::string content_encoding;
  std::string ttl;
  std::string body;
};

class LoopbackPushService {
 public:
  // `status(path, attempt)` (attempt counts from 1 per path); 201 by default.
  explicit LoopbackPushService(std::function<int(const std::string&, int)> status = {});
  ~LoopbackPushService();

  std::string url(const std::string& path) const;
  std::vector<ReceivedPush> received() const;
  // How many POSTs each path received.
  std::map<std::string, int> counts() const;

 private:
  void serve();

  std::function<int(const std::string&, int)> status_;
  boost::asio::io_context ioc_;
  boost::asio::ip::tcp::acceptor acceptor_;
  mutable std::mutex mutex_;
  std::vector<ReceivedPush> received_;
  std::map<std::string, int> counts_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace quillmere::testing
