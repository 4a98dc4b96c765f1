// live_load: load generator for the live-query wire (/v1/live) and for
// operation calls (/v1/call/<name>).
//
// The program forks before it starts anything: the child runs a real Backend
// (fresh temporary data folder, port 0 on 127.0.0.1) and takes one-line
// commands over a pipe; the parent opens the WebSocket clients on one
// io_context and reads the child's memory from /proc. Every loop is bounded in
// count and time and the program ends by itself. Not run by ctest.
//
// Build and run (Release or RelWithDebInfo build):
//   ninja -C build live_load
//   build/bench/live/live_load fanout [--connections 1000] [--rounds 50]
//   build/bench/live/live_load idle [--connections 10000]
//       [--listeners all|feed|docs|none] [--cycles 1]
//   build/bench/live/live_load writes [--count 2000] [--seconds 30]
//   build/bench/live/live_load calls [--calls 100000] [--call-seconds 5]
//       [--clients 16]
//   build/bench/live/live_load publish [--ideas 100000] [--clients 16]
//       [--call-seconds 5] [--postgres CONNINFO]
//   build/bench/live/live_load scale --postgres CONNINFO [--servers 3]
//       [--connections 3000] [--rounds 50] [--clients 16] [--call-seconds 5]
//   build/bench/live/live_load all
//
// fanout: every connection listens to the public ideas feed (createdAt desc,
//   limit 25); each round commits one new public idea and times the
//   "changes" frame on every connection; prints p50/p99/max.
// idle: connections with three listeners each (the feed and two documents);
//   prints the server's VmRSS before any connection and once all snapshots
//   arrived.
// writes: sequential single-document commits inside the server process, with
//   synchronous FULL and NORMAL.
// calls: acknowledged single-document writes per second through operation
//   calls over HTTP/1.1 keep-alive: the child serves a benchmark-only
//   operation that commits one new public idea; one sequential client, then
//   --clients concurrent sequential clients (one connection each), each for
//   at most --call-seconds or --calls calls; with synchronous NORMAL and FULL.
//
// publish: the real publishIdea, by signed-in accounts, on a store seeded
//   with --ideas ideas and their tasks, comments, notifications and
//   profiles: one sequential client's call times, then --clients concurrent
//   clients' publishes per second for --call-seconds (SQLite with the
//   server's default settings, or the PostgreSQL database of --postgres).
//
// scale: --servers servers on the PostgreSQL database of --postgres (an
//   empty one); the feed's listeners spread over them, each round's write on
//   the next server in turn, p50/p99/max as in fanout; then --clients
//   concurrent callers spread over the servers, acknowledged calls per second.
//
// Raise the hard open-file limit (ulimit -Hn) above the connection count; the
// program raises its soft limit to the hard one in both processes.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "process_tools.h"
#include "scenarios.h"

namespace {

using namespace quillmere::bench;

int usage() {
  std::fprintf(
      stderr,
      "usage: live_load fanout [--connections N] [--rounds R]\n"
      "       live_load idle [--connections N] [--listeners all|feed|docs|none] [--cycles C]\n"
      "       live_load writes [--count N] [--seconds S]\n"
      "       live_load calls [--calls N] [--call-seconds S] [--clients C]\n"
      "       live_load publish [--ideas N] [--clients C] [--call-seconds S] [--postgres C]\n"
      "       live_load scale --postgres C [--servers N] [--connections N] [--rounds R]\n"
      "           [--clients C] [--call-seconds S]\n"
      "       live_load all\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  FanoutOptions fanout;
  IdleOptions idle;
  WritesOptions writes;
  CallsOptions calls;
  PublishOptions publish;
  ScaleOptions scale;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--connections") {
      fanout.connections = idle.connections = scale.connections = std::stoul(value);
    } else if (flag == "--listeners") {
      idle.listeners = value;
    } else if (flag == "--cycles") {
      idle.cycles = std::stoi(value);
    } else if (flag == "--rounds") {
      fanout.rounds = scale.rounds = std::stoi(value);
    } else if (flag == "--count") {
      writes.count = std::stoi(value);
    } else if (flag == "--seconds") {
      writes.max_seconds = std::stod(value);
    } else if (flag == "--calls") {
      calls.count = std::stoi(value);
    } else if (flag == "--call-seconds") {
      calls.max_seconds = publish.seconds = scale.calls.max_seconds = std::stod(value);
    } else if (flag == "--clients") {
      calls.clients = publish.clients = scale.calls.clients = std::stoul(value);
    } else if (flag == "--ideas") {
      publish.ideas = std::stoi(value);
    } else if (flag == "--postgres") {
      publish.postgres = scale.postgres = value;
    } else if (flag == "--servers") {
      scale.servers = std::stoi(value);
    } else {
      return usage();
    }
  }
  if (argc % 2 != 0) return usage();

  std::string command = "live_load";
  for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
  std::printf("command: %s (open-file limit %zu)\n", command.c_str(), raiseFileLimit());
  std::fflush(stdout);

  try {
    int status = 0;
    if (mode == "fanout" || mode == "all") status |= runFanout(fanout);
    if (mode == "idle" || mode == "all") status |= runIdle(idle);
    if (mode == "writes" || mode == "all") status |= runWrites(writes);
    if (mode == "calls" || mode == "all") status |= runCalls(calls);
    if (mode == "publish") status |= runPublish(publish);
    if (mode == "scale") status |= runScale(scale);
    if (mode != "fanout" && mode != "idle" && mode != "writes" && mode != "calls" &&
        mode != "publish" && mode != "scale" && mode != "all") {
      return usage();
    }
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "live_load: %s\n", error.what());
    return 1;
  }
}
