// LiveClients: many /v1/live WebSocket clients on one io_context, all
// asynchronous, so ten thousand connections fit in one thread. Each client
// connects to 127.0.0.1, sends its listen frames one after the other and then
// reads frames until it is closed; every frame is reported with its arrival
// time. Opening is limited to a number of handshakes in flight at once, so the
// server's accept backlog never overflows.
#pragma once

#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "process_tools.h"

namespace quillmere::bench {

enum class FrameKind { kSnapshot, kChanges, kError, kOther };

class LiveClients {
 public:
  using FramesFor = std::function<std::vector<std::string>(std::size_t client)>;
  using OnFrame = std::function<void(std::size_t client, FrameKind kind, Clock::time_point at)>;

  LiveClients(boost::asio::io_context& ioc, std::uint16_t port, OnFrame on_frame);
  ~LiveClients();
  LiveClients(const LiveClients&) = delete;
  LiveClients& operator=(const LiveClients&) = delete;

  // Starts opening `count` clients; client i sends frames(i) once connected.
  void open(std::size_t count, FramesFor frames, std::size_t in_flight = 200);
  // Closes every socket at once (no closing handshake: the server sees EOF).
  void closeAll();

  std::size_t requested() const { return requested_; }
  std::size_t connected() const { return connected_; }
  std::size_t failed() const { return failed_; }
  std::size_t finished() const { return connected_ + failed_; }
  const std::string& firstFailure() const { return first_failure_; }

 private:
  class Client;
  friend class Client;

  void openNext();
  void opened(bool ok, const std::string& why);

  boost::asio::io_context& ioc_;
  std::uint16_t port_;
  OnFrame on_frame_;
  FramesFor frames_;
  std::vector<std::shared_ptr<Client>> clients_;
  std::size_t requested_ = 0;
  std::size_t started_ = 0;
  std::size_t connected_ = 0;
  std::size_t failed_ = 0;
  std::string first_failure_;
};

}  // namespace quillmere::bench
