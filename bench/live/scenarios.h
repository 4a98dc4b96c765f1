// The load generator's scenarios; each prints its result lines and returns
// the process exit status (0 when it ran to the end, whatever the figures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillmere::bench {

// The dashboard's feed: newest public ideas first, one page.
inline constexpr const char* kPublicIdeasQuery =
    R"({"collection":"ideas","where":[["visibility","==","public"]],)"
    R"("orderBy":[["createdAt","desc"]],"limit":25})";

std::string listenQueryFrame(int id, const std::string& query);
std::string listenDocFrame(int id, const std::string& path);

// Nearest-rank percentile of sorted values (p in 0..100).
double percentile(const std::vector<double>& sorted, double p);

struct FanoutOptions {
  std::size_t connections = 1000;
  int rounds = 50;
};
int runFanout(const FanoutOptions& options);

struct IdleOptions {
  std::size_t connections = 10000;
  // "all": the feed and two documents; "feed", "docs" or "none" (no
  // listener) split the server's memory by kind of listener.
  std::string listeners = "all";
  int cycles = 1;  // open and close everything this many times (reuse vs. leak)
};
int runIdle(const IdleOptions& options);

struct WritesOptions {
  int count = 2000;
  double max_seconds = 30;
};
int runWrites(const WritesOptions& options);

struct CallsOptions {
  int count = 100000;        // calls per measurement at most
  double max_seconds = 5;    // and for at most this long
  std::size_t clients = 16;  // of the concurrent measurement
};
int runCalls(const CallsOptions& options);

struct PublishOptions {
  int ideas = 100'000;     // seeded before measuring
  int single_calls = 300;  // sequential publishes of one client
  double seconds = 5;      // of the concurrent measurement
  std::size_t clients = 16;
  std::string postgres;  // conninfo: measure on PostgreSQL instead of SQLite
};
int runPublish(const PublishOptions& options);

// Several servers on one PostgreSQL database: fan-out latency with the
// listeners spread over the servers and each round's write made on the next
// server in turn, then acknowledged calls per second with the clients spread
// over the servers.
struct ScaleOptions {
  std::string postgres;  // conninfo of an empty database (required)
  int servers = 3;
  std::size_t connections = 3000;  // in all, spread evenly
  int rounds = 50;
  CallsOptions calls;
};
int runScale(const ScaleOptions& options);

class ServerProcess;
// Used by runCalls and runScale (calls_scenario.cpp).
bool measureCalls(ServerProcess& server, const std::vector<std::uint16_t>& ports,
                  const char* synchronous, std::size_t clients, const CallsOptions& options);

}  // namespace quillmere::bench
