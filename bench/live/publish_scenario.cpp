// publishIdea at scale: the server's own operation, called over HTTP/1.1
// keep-alive on 127.0.0.1 by signed-in accounts, on a store already holding
// bench_world.h's world (ideas on the server's streets, with their tasks,
// comments, notifications and profiles), with the server's default settings.
// Each call publishes a new idea whose first skill cycles through the
// domains, so publications spread over the streets and those on one street
// conflict and retry as in real use. First one call per domain (each
// street's first publication counts its ideas once), then one sequential
// client (median and 90th percentile of each call's time), then `clients`
// concurrent sequential clients for a fixed time (publishes per second).
#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_world.h"
#include "process_tools.h"
#include "scenarios.h"
#include "server_process.h"

namespace quillmere::bench {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// Shared by every client of one drive() call. All handlers run on that call's single io_context
// thread, so the counters are plain ints.
struct PublishRun {
  int max_calls = 0;
  // The maximum time point means there is no time limit; drive() sets a deadline only when it is
  // given seconds > 0.
  Clock::time_point deadline = Clock::time_point::max();
  int issued = 0;
  int acknowledged = 0;
  int refused = 0;
  std::size_t connected = 0;
  // Counts clients that have ended for any reason: connect failure, spent budget, error or a
  // closed connection. drive() waits until it equals the number of clients.
  std::size_t stopped = 0;
  std::vector<double> millis;  // of each acknowledged call
  std::string first_problem;
  // drive() sets this to its start time and each acknowledged call moves it forward, so it marks
  // the end of the throughput window.
  Clock::time_point last_answer;

  void problem(std::string what) {
    if (first_problem.empty()) first_problem = std::move(what);
  }
};

// The domain is picked by n modulo the domain count: with 3 domains, n = 4 picks domains[1], so
// consecutive numbers rotate through every domain.
std::string publishBody(int n) {
  const auto& domains = worldDomains();
  const std::string& domain = domains[static_cast<std::size_t>(n) % domains.size()];
  return R"({"data":{"idea":{"title":"Bench idea )" + std::to_string(n) +
         R"(","overview":"What it is, who it helps and what the team would build first.",)"
         R"("skillsRequired":[")" +
         domain + R"("],"progressStage":"Initial Team Building","progressPercentage":5}}})";
}

class PublishClient : public std::enable_shared_from_this<PublishClient> {
 public:
  PublishClient(net::io_context& ioc, std::uint16_t port, std::string token, PublishRun& run,
                int first_number)
      : stream_(ioc), port_(port), token_(std::move(token)), run_(run), number_(first_number) {}

  void connect() {
    // 10 s to connect. Connecting does not issue a call; drive() calls next() only after every
    // client has connected.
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

  void next() {
    // issued is shared by all clients, so max_calls caps the total across the run, not each
    // client. The deadline is checked only before issuing, so a call already sent still finishes.
    if (run_.issued >= run_.max_calls || Clock::now() >= run_.deadline) {
      ++run_.stopped;
      return;
    }
    ++run_.issued;
    // The request is rebuilt from scratch for each call, because the same object is reused across
    // calls.
    request_ = {};
    request_.method(http::verb::post);
    request_.target("/v1/call/publishIdea");
    request_.version(11);
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::content_type, "application/json");
    request_.set(http::field::authorization, "Bearer " + token_);
    request_.keep_alive(true);
    // Titles stay distinct because drive() gives each client a base 100000 apart, as long as one
    // client makes fewer than 100000 calls.
    request_.body() = publishBody(number_++);
    request_.prepare_payload();
    // Timing starts before the write, so each call's time includes sending the request, the
    // server's work and reading the answer.
    sent_ = Clock::now();
    stream_.expires_after(std::chrono::seconds(30));
    http::async_write(stream_, request_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec) return self->fail("write", ec);
                        self->read();
                      });
  }

 private:
  void read() {
    // Only the response is reset; buffer_ is kept across reads on this keep-alive connection.
    response_ = {};
    http::async_read(stream_, buffer_, response_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (ec) return self->fail("read", ec);
                       self->answered();
                     });
  }

  void answered() {
    const auto& body = response_.body();
    // A call counts only if the status is 200 and the body starts with {"result":; rfind at
    // position 0 is a prefix test.
    if (response_.result() == http::status::ok && body.rfind(R"({"result":)", 0) == 0) {
      ++run_.acknowledged;
      run_.last_answer = Clock::now();
      run_.millis.push_back(
          std::chrono::duration<double, std::milli>(run_.last_answer - sent_).count());
    } else {
      ++run_.refused;
      run_.problem("answer " + std::to_string(response_.result_int()) + ": " + body.substr(0, 200));
    }
    // This client stops once the server will not keep the connection open, since every later call
    // reuses the same stream.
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
  std::string token_;
  PublishRun& run_;
  int number_;
  Clock::time_point sent_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  beast::flat_buffer buffer_;
};

// Runs `tokens.size()` clients until `run`'s budget is spent; false if one
// could not connect.
bool drive(std::uint16_t port, const std::vector<std::string>& tokens, PublishRun& run,
           double seconds, int& numbering) {
  // Each drive() call has its own io_context and clients, so the runs in runPublish never overlap.
  net::io_context ioc;
  std::vector<std::shared_ptr<PublishClient>> all;
  for (const auto& token : tokens) {
    all.push_back(std::make_shared<PublishClient>(ioc, port, token, run, numbering));
    // numbering is passed by reference and keeps growing across drive() calls: a first run with
    // one client uses base 0 and leaves 100000 for the next run.
    numbering += 100'000;
    all.back()->connect();
  }
  runUntil(
      ioc, [&] { return run.connected + run.stopped == tokens.size(); }, std::chrono::seconds(15));
  // If any client failed to connect, no calls are issued and the caller gives up.
  if (run.connected != tokens.size()) return false;
  const auto start = Clock::now();
  // seconds = 0 sets no deadline, so only max_calls ends the run.
  if (seconds > 0) {
    run.deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }
  run.last_answer = start;
  for (auto& client : all) client->next();
  runUntil(
      ioc, [&] { return run.stopped == tokens.size(); },
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds + 600)));
  // Sorted so that percentile() and back(), the maximum, can read the values directly.
  std::sort(run.millis.begin(), run.millis.end());
  return true;
}

// Returns 0 for an empty list, for example when every call was refused.
double at(const std::vector<double>& sorted, double p) {
  return sorted.empty() ? 0 : percentile(sorted, p);
}

// The rate is acknowledged calls divided by seconds, truncated to an integer; with seconds = 0 no
// rate is printed.
void report(const char* backend, const char* what, const PublishRun& run, double seconds) {
  std::printf(
      "publish: %s: %s: %d published, refused %d, median %.2f ms, p90 %.2f ms, max %.1f ms%s%s\n",
      backend, what, run.acknowledged, run.refused, at(run.millis, 50), at(run.millis, 90),
      run.millis.empty() ? 0 : run.millis.back(),
      seconds > 0
          ? (", " + std::to_string(static_cast<int>(run.acknowledged / seconds)) + " publishes/s")
                .c_str()
          : "",
      run.first_problem.empty() ? "" : ("; first problem: " + run.first_problem).c_str());
  std::fflush(stdout);
}

}  // namespace

int runPublish(const PublishOptions& options) {
  const char* backend = options.postgres.empty() ? "SQLite (default settings)" : "PostgreSQL";
  ServerProcess server({.synchronous_full = false, .postgres = options.postgres});
  const auto port = static_cast<std::uint16_t>(std::stoi(server.call("port")));
  // Seeding can take up to 30 minutes; its reply is printed exactly as it arrives.
  auto seeded = server.call("world " + std::to_string(options.ideas), std::chrono::minutes(30));
  std::printf("publish: %s: seeded %d ideas (documents, seconds: %s)\n", backend, options.ideas,
              seeded.c_str());
  std::vector<std::string> tokens;
  {
    // The reply is split on whitespace, one bearer token per account.
    std::istringstream words(server.call("accounts " + std::to_string(options.clients)));
    for (std::string token; words >> token;) tokens.push_back(token);
  }
  // Fewer tokens than requested clients ends the scenario with status 1.
  if (tokens.size() != options.clients) {
    std::printf("publish: could not sign up the accounts\n");
    return 1;
  }
  int numbering = 0;
  {
    PublishRun first;
    // Numbers 0 to D-1 rotate through all D domains, so this run publishes exactly once on each
    // street.
    first.max_calls = static_cast<int>(worldDomains().size());
    if (!drive(port, {tokens.front()}, first, 0, numbering)) return 1;
    report(backend, "first publication on each street", first, 0);
  }
  {
    PublishRun single;
    single.max_calls = options.single_calls;
    if (!drive(port, {tokens.front()}, single, 0, numbering)) return 1;
    report(backend, "1 client", single, 0);
  }
  {
    PublishRun many;
    // A very large call cap, so in practice the deadline ends this run.
    many.max_calls = 1'000'000;
    const auto start = Clock::now();
    if (!drive(port, tokens, many, options.seconds, numbering)) return 1;
    // start is taken before drive() connects the clients, so the window runs from before
    // connecting to the last acknowledged call. If nothing was acknowledged, last_answer holds
    // drive()'s own start time.
    const std::chrono::duration<double> took = many.last_answer - start;
    std::string label = std::to_string(options.clients) + " concurrent clients";
    report(backend, label.c_str(), many, took.count());
  }
  return 0;
}

}  // namespace quillmere::bench
