// Idle connections: many connections, each with the public ideas feed and two
// document listeners (or one kind only), all snapshots received; then the
// server's resident memory, against the same server before any connection.
// With several cycles every client is closed and opened again, which tells
// memory the server reuses from memory it keeps for good.
#include <boost/asio/io_context.hpp>
#include <cstdio>
#include <thread>

#include "live_clients.h"
#include "scenarios.h"
#include "server_process.h"

namespace quillmere::bench {
namespace {

// Document names wrap modulo this count, so any client index maps to a seeded document.
constexpr int kSeeded = 100;

// Listen ids are 1 for the feed and 2 and 3 for the documents; client 99 gets seed99 and seed0.
// Any other listeners value, such as "none", yields no frames, so the client only connects.
std::vector<std::string> framesFor(const std::string& listeners, std::size_t i) {
  const auto doc = [](std::size_t k) { return "ideas/seed" + std::to_string(k % kSeeded); };
  std::vector<std::string> frames;
  if (listeners == "all" || listeners == "feed") {
    frames.push_back(listenQueryFrame(1, kPublicIdeasQuery));
  }
  if (listeners == "all" || listeners == "docs") {
    frames.push_back(listenDocFrame(2, doc(i)));
    frames.push_back(listenDocFrame(3, doc(i + 1)));
  }
  return frames;
}

}  // namespace

int runIdle(const IdleOptions& options) {
  ServerProcess server({.synchronous_full = false});
  server.call("seed " + std::to_string(kSeeded));
  const auto port = static_cast<std::uint16_t>(std::stoi(server.call("port")));
  // The baseline is read half a second after seeding and before any connection.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto baseline = readMemory(server.pid());
  std::printf("idle: server with %d ideas and no connection: VmRSS %s, VmHWM %s\n", kSeeded,
              mib(baseline.rss_kib).c_str(), mib(baseline.hwm_kib).c_str());

  const std::size_t n = options.connections;
  // The number of frames depends only on listeners, not on the client, so client 0 gives the count
  // for all: "all" gives 3, "none" gives 0.
  const std::size_t per_client = framesFor(options.listeners, 0).size();
  bool all_ok = true;
  for (int cycle = 1; cycle <= options.cycles; ++cycle) {
    // Each cycle has a fresh io_context and LiveClients. clients is declared later, so it is
    // destroyed first at the end of the iteration.
    boost::asio::io_context ioc;
    std::size_t snapshots = 0, errors = 0;
    LiveClients clients(ioc, port, [&](std::size_t, FrameKind kind, Clock::time_point) {
      if (kind == FrameKind::kSnapshot) ++snapshots;
      if (kind == FrameKind::kError) ++errors;
    });

    const auto open_start = Clock::now();
    clients.open(n, [&](std::size_t i) { return framesFor(options.listeners, i); });
    runUntil(
        ioc,
        [&] {
          // Each listen frame expects one snapshot or error. With zero frames per client, only
          // finishing the openings is needed.
          return clients.finished() == n && snapshots + errors >= per_client * clients.connected();
        },
        std::chrono::seconds(300));
    const double open_s = std::chrono::duration<double>(Clock::now() - open_start).count();
    std::printf(
        "idle: cycle %d: %zu connections open, %zu failed (%s), %zu snapshots, %zu errors in "
        "%.2f s\n",
        cycle, clients.connected(), clients.failed(), clients.firstFailure().c_str(), snapshots,
        errors, open_s);
    // A failure in any cycle makes the final status 1.
    all_ok = all_ok && clients.failed() == 0 && errors == 0;

    // Let the server's writes drain, then read.
    runUntil(
        ioc, [] { return false; }, std::chrono::seconds(2));
    const auto loaded = readMemory(server.pid());
    // With zero connections the figure is 0, avoiding division by zero. Example: 150000 KiB
    // loaded, 50000 KiB baseline and 1000 connections give 100.0 KiB per connection.
    const double per_connection_kib =
        clients.connected()
            ? static_cast<double>(loaded.rss_kib - baseline.rss_kib) / clients.connected()
            : 0.0;
    std::printf(
        "idle: cycle %d: %zu connections x %zu listeners (%s): server VmRSS %s (%.1f KiB per "
        "connection over the baseline), VmHWM %s (target <= 150 MiB resident: %s)\n",
        cycle, clients.connected(), per_client, options.listeners.c_str(),
        mib(loaded.rss_kib).c_str(), per_connection_kib, mib(loaded.hwm_kib).c_str(),
        loaded.rss_kib <= 150 * 1024 ? "met" : "MISSED");

    clients.closeAll();
    // The loop is not run while sleeping; the server has 3 s after the sockets close before memory
    // is read again.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::printf("idle: cycle %d: 3 s after every client closed: server VmRSS %s\n", cycle,
                mib(readMemory(server.pid()).rss_kib).c_str());
  }
  return all_ok ? 0 : 1;
}

}  // namespace quillmere::bench
