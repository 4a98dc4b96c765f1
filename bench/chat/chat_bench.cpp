// The chat at scale, through a real backend over HTTP on SQLite:
//  - opening a team thread of 10,000 messages: the newest page (50) as the
//    team chat asks for it;
//  - an announcement to 100,000 users (notifications and push requests in
//    batches of 500), timing meanwhile another account's one-document reads.
//
//   chat_bench [--users N] [--messages N]
#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include <vector>

#include "backend.h"
#include "chatBenchAssets.h"

namespace {

using namespace quillmere;
using store::Value;
using Clock = std::chrono::steady_clock;
namespace http = boost::beast::http;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// "admin" is an administrator; any other token is that account.
class BenchCallers : public api::CallerResolver {
 public:
  api::Caller fromToken(std::string_view token) const override {
    // The account id is the token itself, and only the token "admin" sets the third field.
    return {std::string(token), false, token == "admin"};
  }
};

// Each request opens its own TCP connection, so every timing includes connecting; the body is
// returned whatever the status.
std::string post(std::uint16_t port, const std::string& path, const std::string& body,
                 const std::string& token) {
  boost::asio::io_context ioc;
  boost::asio::ip::tcp::socket socket(ioc);
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
  http::request<http::string_body> request{http::verb::post, path, 11};
  request.set(http::field::host, "127.0.0.1");
  request.set(http::field::content_type, "application/json");
  request.set(http::field::authorization, "Bearer " + token);
  request.body() = body;
  request.prepare_payload();
  http::write(socket, request);
  boost::beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(socket, buffer, response);
  return response.body();
}

template <typename Make>
void fill(store::Store& store, const std::string& collection, int count, Make make) {
  auto path = store::CollectionPath::parse(collection);
  for (int start = 0; start < count; start += 500) {
    store::WriteBatch batch;
    // Document ids are "d" plus the index, so the users are d0, d1, ..., which the idea, the
    // messages and the tokens below name.
    for (int i = start; i < std::min(count, start + 500); ++i) batch.set(path.document("d" + std::to_string(i)), make(i));
    store.commit(batch);
  }
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  // The index is p × size, truncated and clamped to the last element: with 30 values p = 0.99
  // gives index 29, the maximum, and p = 1.0 also the maximum; no values give 0.
  return values.empty() ? 0 : values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

}  // namespace

int main(int argc, char** argv) {
  int users = 100'000;
  int messages = 10'000;
  // Flags are read in pairs; unknown flags are skipped without a message.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--users") users = std::stoi(argv[i + 1]);
    if (flag == "--messages") messages = std::stoi(argv[i + 1]);
  }
  // The process id keeps the data directory apart from other runs at the same time.
  auto dir = std::filesystem::temp_directory_path() / ("chat-bench-" + std::to_string(::getpid()));
  platform::ServerConfig config;
  // Port 0 leaves the choice to the backend; start() returns the port it listens on.
  config.port = 0;
  config.data_dir = dir;
  config.threads = 2;
  assets::AssetTable table{chatBenchAssets()};
  {
    Backend backend(config, table);
    backend.setCallerResolver(std::make_unique<BenchCallers>());
    auto port = backend.start();
    auto& store = backend.store();
    fill(store, "users", users, [](int i) {
      Value::Map user{{"displayName", "Person " + std::to_string(i)}, {"role", i % 2 ? "ic" : "executor"}};
      // Only even-indexed users get a device token, half of the users.
      if (i % 2 == 0) user["fcmToken"] = "device-" + std::to_string(i);
      return user;
    });
    store::WriteBatch admin;
    admin.set(store::DocumentPath::parse("users/admin"), Value::Map{{"displayName", "Admin"}, {"isAdmin", true}});
    // The idea belongs to d1 with d2 as executor; the messages alternate between them, and d1
    // reads the thread.
    admin.set(store::DocumentPath::parse("ideas/i1"),
              Value::Map{{"title", "Bench"}, {"icUserId", "d1"}, {"executorIds", Value::List{"d2"}}, {"visibility", "public"}, {"status", "active"}});
    store.commit(admin);
    // Messages are one second apart, ending about now, so "Message N-1" is the newest.
    auto start_us = store::Timestamp::now().micros() - std::int64_t{messages} * 1'000'000;
    fill(store, "ideas/i1/messages", messages, [&](int i) {
      return Value::Map{{"ideaId", "i1"}, {"userId", i % 2 ? "d1" : "d2"}, {"text", "Message " + std::to_string(i)},
                        {"timestamp", store::Timestamp::fromMicros(start_us + std::int64_t{i} * 1'000'000)}, {"type", "user"}};
    });

    std::vector<double> opens;
    const std::string newest = R"({"data":{"collection":"ideas/i1/messages","orderBy":[["timestamp","desc"]],"limit":50}})";
    for (int run = 0; run < 30; ++run) {
      auto t0 = Clock::now();
      auto body = post(port, "/v1/query", newest, "d1");
      opens.push_back(millis(Clock::now() - t0));
      // The first answer must contain the newest message, or the page is in the wrong order and
      // the run stops.
      if (run == 0 && body.find("Message " + std::to_string(messages - 1)) == std::string::npos) {
        std::fprintf(stderr, "the newest page lacks the newest message: %.200s\n", body.c_str());
        return 1;
      }
    }
    std::printf("team thread of %d messages, newest page of 50: median %.1f ms, p99 %.1f ms\n", messages,
                percentile(opens, 0.5), percentile(opens, 0.99));

    std::atomic<bool> done{false};
    std::vector<double> others;
    // The background account d3 reads one document about every 20 ms; `others` is written only by
    // this thread and read only after join.
    std::thread reader([&] {
      while (!done) {
        auto t0 = Clock::now();
        post(port, "/v1/get", R"({"data":{"path":"ideas/i1"}})", "d3");
        others.push_back(millis(Clock::now() - t0));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    auto t0 = Clock::now();
    // The announcement is timed from request to answer, its whole fan-out to users included.
    auto answer = post(port, "/v1/call/createAnnouncement",
                       R"({"data":{"title":"Bench","message":"To everyone","priority":"urgent","createdBy":"admin"}})", "admin");
    auto took = millis(Clock::now() - t0);
    done = true;
    reader.join();
    // An answer without a "result" member counts as a failed announcement.
    if (answer.find("\"result\"") == std::string::npos) {
      std::fprintf(stderr, "createAnnouncement failed: %s\n", answer.c_str());
      return 1;
    }
    std::printf("announcement to %d users: %.1f s; meanwhile %zu other reads, p99 %.1f ms, max %.1f ms\n", users,
                took / 1000, others.size(), percentile(others, 0.99), percentile(others, 1.0));
    backend.stop();
  }
  std::filesystem::remove_all(dir);
  return 0;
}
