/*
 * Process helpers for the load generator. They raise the open-file limit with getrlimit/setrlimit,
 * read resident memory from /proc/<pid>/status, format KiB values as MiB, and provide runUntil,
 * which drives an io_context in slices of at most 50 ms until a condition holds or a deadline
 * passes.
 */
#include "process_tools.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace quillmere::bench {

std::size_t raiseFileLimit() {
  rlimit limit{};
  // Returns 0 when the limit cannot be read. The result of setrlimit is not checked; the re-read
  // below reports whatever soft limit is actually in force.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
  ::getrlimit(RLIMIT_NOFILE, &limit);
  return limit.rlim_cur;
}

ProcessMemory readMemory(pid_t pid) {
  ProcessMemory memory;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string name;
    std::size_t kib = 0;
    // Lines look like "VmRSS:   12345 kB": the name comes first, then the number in KiB. A missing
    // or unreadable file leaves both fields at zero.
    fields >> name >> kib;
    if (name == "VmRSS:") memory.rss_kib = kib;
    if (name == "VmHWM:") memory.hwm_kib = kib;
  }
  return memory;
}

std::string mib(std::size_t kib) {
  char text[32];
  // For example, 153600 KiB prints as "150.0 MiB".
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(kib) / 1024.0);
  return text;
}

bool runUntil(boost::asio::io_context& ioc, const std::function<bool()>& done,
              Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // run_one_for leaves the context stopped once it has no work; restarting it lets later
    // handlers run in the next slice.
    if (ioc.stopped()) ioc.restart();
    // Short slices, so done() is checked often and an idle loop still ends.
    const auto slice = std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(50));
    // No pending work at all: wait out the slice rather than spin.
    if (ioc.run_one_for(slice) == 0 && ioc.stopped()) std::this_thread::sleep_for(slice);
  }
  return true;
}

}  // namespace quillmere::bench
