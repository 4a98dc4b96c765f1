// Fan-out latency: every connection follows the public ideas feed; each round
// commits one new public idea and times its "changes" frame on every
// connection, from just before the commit is requested to the frame's arrival.
#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <cstdio>

#include "live_clients.h"
#include "scenarios.h"
#include "server_process.h"

namespace quillmere::bench {

int runFanout(const FanoutOptions& options) {
  ServerProcess server({.synchronous_full = false});
  server.call("seed 100");
  const auto port = static_cast<std::uint16_t>(std::stoi(server.call("port")));

  boost::asio::io_context ioc;
  const std::size_t n = options.connections;
  // delivered_round[c] is the last round in which client c delivered a changes frame. It starts at
  // 0, like round during the open phase, so a changes frame then counts as late rather than as a
  // delivery.
  std::vector<int> delivered_round(n, 0);
  int round = 0;
  Clock::time_point round_start;
  std::vector<double> latencies_ms;
  latencies_ms.reserve(n * static_cast<std::size_t>(options.rounds));
  std::size_t snapshots = 0, errors = 0, in_round = 0, late = 0;

  LiveClients clients(ioc, port, [&](std::size_t client, FrameKind kind, Clock::time_point at) {
    if (kind == FrameKind::kSnapshot) ++snapshots;
    if (kind == FrameKind::kError) ++errors;
    if (kind != FrameKind::kChanges) return;
    // Only one frame per client counts in each round, so in_round reaches connected() exactly when
    // every connection has delivered once.
    if (delivered_round[client] == round) {
      ++late;  // a second frame in one round (or one left over from an earlier round)
      return;
    }
    delivered_round[client] = round;
    ++in_round;
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(at - round_start).count());
  });

  const auto open_start = Clock::now();
  clients.open(n, [](std::size_t) {
    return std::vector<std::string>{listenQueryFrame(1, kPublicIdeasQuery)};
  });
  // Each client sends one listen frame, so the open phase ends when every client has connected or
  // failed and one snapshot or error has arrived per connection.
  runUntil(
      ioc, [&] { return clients.finished() == n && snapshots + errors >= clients.connected(); },
      std::chrono::seconds(120));
  const double open_s = std::chrono::duration<double>(Clock::now() - open_start).count();
  std::printf(
      "fanout: %zu connections open, %zu snapshots, %zu errors, %zu failed (%s) in %.2f s\n",
      clients.connected(), snapshots, errors, clients.failed(), clients.firstFailure().c_str(),
      open_s);
  // Any error frame aborts the run, because latencies from a feed that was never set up would mean
  // nothing.
  if (clients.connected() == 0 || errors > 0) return 1;

  std::size_t missing = 0;
  // round is read by the frame callback; advancing it makes every client's slot ready to count
  // again.
  for (round = 1; round <= options.rounds; ++round) {
    in_round = 0;
    // The clock starts before the request is sent, so each latency includes the commit itself as
    // well as the fan-out.
    round_start = Clock::now();
    // The key carries the round number, so each round writes a distinct idea.
    server.send("put live" + std::to_string(round) + " " + std::to_string(5'000'000 + round));
    if (!runUntil(
            ioc, [&] { return in_round >= clients.connected(); }, std::chrono::seconds(10))) {
      // After 10 s, connections not yet heard from in this round are counted as missing.
      missing += clients.connected() - in_round;
    }
    // The commit's reply is read only after waiting for the frames, so reading it does not delay
    // the timing.
    if (auto answer = server.reply(); answer != "ok") {
      std::printf("fanout: commit failed: %s\n", answer.c_str());
      return 1;
    }
  }

  // Sorted so that percentile() and back(), the maximum, work on the list.
  std::sort(latencies_ms.begin(), latencies_ms.end());
  const auto memory = readMemory(server.pid());
  std::printf(
      "fanout: %zu connections x %d rounds: %zu deliveries (%zu missing, %zu extra); "
      "latency p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 <= 50 ms: %s); "
      "server VmRSS %s, VmHWM %s\n",
      clients.connected(), options.rounds, latencies_ms.size(), missing, late,
      percentile(latencies_ms, 50), percentile(latencies_ms, 99),
      latencies_ms.empty() ? 0.0 : latencies_ms.back(),
      percentile(latencies_ms, 99) <= 50 && missing == 0 ? "met" : "MISSED",
      mib(memory.rss_kib).c_str(), mib(memory.hwm_kib).c_str());
  clients.closeAll();
  return 0;
}

}  // namespace quillmere::bench
