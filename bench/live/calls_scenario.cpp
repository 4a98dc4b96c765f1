// Operation calls: acknowledged single-document writes per second through
// POST /v1/call/<name> over HTTP/1.1 keep-alive on 127.0.0.1. The child serves
// a benchmark-only operation that commits one new public idea and answers its
// id (server_child.h). A call counts only when its 200 answer with a "result"
// has arrived. Each client is sequential (one call in flight); the run is one
// client, then `clients` clients on one io_context, at both durability levels.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "process_tools.h"
#include "scenarios.h"
#include "server_process.h"

namespace quillmere::bench {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// What all clients of one measurement share: the budget and the tallies.
struct CallRun {
  int max_calls = 0;
  Clock::time_point deadline;
  int issued = 0;
  int acknowledged = 0;
  int refused = 0;  // an answer that is not 200 with a "result"
  std::size_t connected = 0;
  std::size_t stopped = 0;
  std::string first_problem;
  Clock::time_point last_answer;

  void problem(std::string what) {
    if (first_problem.empty()) first_problem = std::move(what);
  }
};

class CallClient : public std::enable_shared_from_this<CallClient> {
 public:
  CallClient(net::io_context& ioc, std::uint16_t port, CallRun& run)
      : stream_(ioc), port_(port), run_(run) {
    request_.method(http::verb::post);
    request_.target(std::string("/v1/call/") + std::string(kBenchCallOperation));
    request_.version(11);
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::content_type, "application/json");
    request_.keep_alive(true);
    request_.body() = R"({"data":{}})";
    request_.prepare_payload();
  }

  void connect() {
    stream_.expires_after(std::chrono::seconds(10));
    stream_.async_connect(tcp::endpoint{net::ip::make_address("127.0.0.1"), port_},
                          [self = shared_from_this()](beast::error_code ec) {
                            if (ec) {
                              self->run_.problem("connect: " + ec.message());
                              ++self->run_.stopped;
                              return;
                            }
                            ++self->run_.connected;
                          });
  }

  // Sends calls one after the other until the run's budget is spent.
  void next() {
    if (run_.issued >= run_.max_calls || Clock::now() >= run_.deadline) {
      ++run_.stopped;
      return;
    }
    ++run_.issued;
    stream_.expires_after(std::chrono::seconds(10));
    http::async_write(stream_, request_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec) return self->fail("write", ec);
                        self->read();
                      });
  }

 private:
  void read() {
    response_ = {};
    http::async_read(stream_, buffer_, response_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (ec) return self->fail("read", ec);
                       self->answered();
                     });
  }

  void answered() {
    const auto& body = response_.body();
    if (response_.result() == http::status::ok && body.rfind(R"({"result":)", 0) == 0) {
      ++run_.acknowledged;
      run_.last_answer = Clock::now();
    } else {
      ++run_.refused;
      run_.problem("answer " + std::to_string(response_.result_int()) + ": " + body.substr(0, 200));
    }
    if (!response_.keep_alive()) {
      run_.problem("the server closed the connection");
      ++run_.stopped;
      return;
    }
    next();
  }

  void fail(const char* step, beast::error_code ec) {
    run_.problem(std::string(step) + ": " + ec.message());
    ++run_.stopped;
  }

  beast::tcp_stream stream_;
  std::uint16_t port_;
  CallRun& run_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  beast::flat_buffer buffer_;
};

}  // namespace

// One measurement: `clients` sequential clients, client i calling the server
// at ports[i % ports.size()]; returns false if a client could not connect.
bool measureCalls(ServerProcess& server, const std::vector<std::uint16_t>& ports,
                  const char* synchronous, std::size_t clients, const CallsOptions& options) {
  const auto before = std::stol(server.call("count-calls"));
  net::io_context ioc;
  CallRun run;
  run.max_calls = options.count;
  std::vector<std::shared_ptr<CallClient>> all;
  for (std::size_t i = 0; i < clients; ++i) {
    all.push_back(std::make_shared<CallClient>(ioc, ports[i % ports.size()], run));
    all.back()->connect();
  }
  runUntil(
      ioc, [&] { return run.connected + run.stopped == clients; }, std::chrono::seconds(15));
  if (run.connected != clients) {
    std::printf("calls: synchronous=%s: %zu clients: only %zu connected (%s)\n", synchronous,
                clients, run.connected, run.first_problem.c_str());
    return false;
  }
  const auto start = Clock::now();
  run.deadline = start + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(options.max_seconds));
  run.last_answer = start;
  for (auto& client : all) client->next();
  // Every call in flight at the deadline has at most its 10 s timeout left.
  runUntil(
      ioc, [&] { return run.stopped == clients; },
      std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(options.max_seconds + 15)));
  const std::chrono::duration<double> seconds = run.last_answer - start;
  const auto stored = std::stol(server.call("count-calls")) - before;
  std::printf(
      "calls: synchronous=%s: %zu %s client%s (one keep-alive connection and one call in "
      "flight per client): %d acknowledged calls in %.2f s = %.0f calls/s; refused %d; "
      "documents in the store afterwards %ld%s%s\n",
      synchronous, clients, clients == 1 ? "sequential" : "concurrent", clients == 1 ? "" : "s",
      run.acknowledged, seconds.count(),
      seconds.count() > 0 ? run.acknowledged / seconds.count() : 0.0, run.refused, stored,
      stored == run.acknowledged ? " (= acknowledged)" : " (!= acknowledged)",
      run.first_problem.empty() ? "" : ("; first problem: " + run.first_problem).c_str());
  std::fflush(stdout);
  for (auto& client : all) client.reset();
  return true;
}

int runCalls(const CallsOptions& options) {
  int status = 0;
  for (bool full : {false, true}) {
    ServerProcess server({.synchronous_full = full});
    const auto port = static_cast<std::uint16_t>(std::stoi(server.call("port")));
    const char* synchronous = full ? "FULL" : "NORMAL";
    if (!measureCalls(server, {port}, synchronous, 1, options)) status = 1;
    if (!measureCalls(server, {port}, synchronous, options.clients, options)) status = 1;
  }
  return status;
}

}  // namespace quillmere::bench
