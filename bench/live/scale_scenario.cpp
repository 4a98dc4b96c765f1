// Several servers on one PostgreSQL database, as behind a load balancer:
// the listeners of the public ideas feed are spread evenly over the servers,
// and each round commits one new public idea on the next server in turn and
// times its "changes" frame on every connection (so most deliveries cross
// from one server to another through the database's change log). Then
// acknowledged operation calls per second with the clients spread over the
// servers.
#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdio>
#include <memory>

#include "live_clients.h"
#include "scenarios.h"
#include "server_process.h"

namespace quillmere::bench {

int runScale(const ScaleOptions& options) {
  if (options.postgres.empty()) {
    std::fprintf(stderr, "scale: --postgres CONNINFO is required\n");
    return 2;
  }
  const int count = std::max(1, options.servers);
  // Every child is forked before any thread starts.
  std::vector<std::unique_ptr<ServerProcess>> servers;
  for (int i = 0; i < count; ++i) {
    servers.push_back(std::make_unique<ServerProcess>(
        ChildOptions{.synchronous_full = false, .postgres = options.postgres}));
  }
  servers.front()->call("seed 100");
  std::vector<std::uint16_t> ports;
  for (auto& server : servers)
    ports.push_back(static_cast<std::uint16_t>(std::stoi(server->call("port"))));

  boost::asio::io_context ioc;
  const std::size_t per_server = options.connections / static_cast<std::size_t>(count);
  const std::size_t n = per_server * static_cast<std::size_t>(count);
  std::vector<int> delivered_round(n, 0);
  int round = 0;
  Clock::time_point round_start;
  std::vector<double> latencies_ms;
  latencies_ms.reserve(n * static_cast<std::size_t>(options.rounds));
  std::size_t snapshots = 0, errors = 0, in_round = 0, late = 0;

  std::vector<std::unique_ptr<LiveClients>> clients;
  for (int s = 0; s < count; ++s) {
    const std::size_t offset = per_server * static_cast<std::size_t>(s);
    clients.push_back(std::make_unique<LiveClients>(
        ioc, ports[static_cast<std::size_t>(s)],
        [&, offset](std::size_t local, FrameKind kind, Clock::time_point at) {
          const std::size_t client = offset + local;
          if (kind == FrameKind::kSnapshot) ++snapshots;
          if (kind == FrameKind::kError) ++errors;
          if (kind != FrameKind::kChanges) return;
          if (delivered_round[client] == round) {
            ++late;
            return;
          }
          delivered_round[client] = round;
          ++in_round;
          latencies_ms.push_back(
              std::chrono::duration<double, std::milli>(at - round_start).count());
        }));
  }
  auto connected = [&] {
    std::size_t total = 0;
    for (auto& group : clients) total += group->connected();
    return total;
  };
  auto finished = [&] {
    std::size_t total = 0;
    for (auto& group : clients) total += group->finished();
    return total;
  };
  for (auto& group : clients) {
    group->open(per_server, [](std::size_t) {
      return std::vector<std::string>{listenQueryFrame(1, kPublicIdeasQuery)};
    });
  }
  runUntil(
      ioc, [&] { return finished() == n && snapshots + errors >= connected(); },
      std::chrono::seconds(180));
  std::printf(
      "scale: %d servers on PostgreSQL, %zu connections open (%zu per server), %zu "
      "snapshots, %zu errors\n",
      count, connected(), per_server, snapshots, errors);
  std::fflush(stdout);
  if (connected() != n || errors > 0) return 1;

  // The database may hold an earlier run's ideas: each round's idea is new
  // (an idea written again with the same data changes no listener's result)
  // and newer than any idea already there (else it stays out of the feed's
  // first 25), so its id and createdAt come from this run's start time.
  const auto run_micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
  std::size_t missing = 0;
  for (round = 1; round <= options.rounds; ++round) {
    in_round = 0;
    auto& writer = *servers[static_cast<std::size_t>(round % count)];
    round_start = Clock::now();
    writer.send("put scale" + std::to_string(run_micros) + "-" + std::to_string(round) + " " +
                std::to_string(run_micros + round));
    if (!runUntil(
            ioc, [&] { return in_round >= n; }, std::chrono::seconds(10))) {
      missing += n - in_round;
    }
    if (auto answer = writer.reply(); answer != "ok") {
      std::printf("scale: commit failed: %s\n", answer.c_str());
      return 1;
    }
  }
  std::sort(latencies_ms.begin(), latencies_ms.end());
  std::printf(
      "scale: %zu connections x %d rounds (writes on each server in turn): %zu deliveries (%zu "
      "missing, %zu extra); latency p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 < 100 ms: "
      "%s)\n",
      n, options.rounds, latencies_ms.size(), missing, late, percentile(latencies_ms, 50),
      percentile(latencies_ms, 99), latencies_ms.empty() ? 0.0 : latencies_ms.back(),
      percentile(latencies_ms, 99) < 100 && missing == 0 ? "met" : "MISSED");
  std::fflush(stdout);
  for (auto& group : clients) group->closeAll();
  clients.clear();

  // Writes with the listeners gone: the servers' own cost.
  return measureCalls(*servers.front(), ports, "NORMAL", options.calls.clients, options.calls) ? 0
                                                                                               : 1;
}

}  // namespace quillmere::bench
