// Small process helpers for the load generator: the open-file limit, memory
// figures from /proc and a bounded event loop.
#pragma once

#include <sys/types.h>

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <functional>
#include <string>

namespace quillmere::bench {

using Clock = std::chrono::steady_clock;

// Raises the soft RLIMIT_NOFILE to the hard limit; returns the new soft limit.
std::size_t raiseFileLimit();

struct ProcessMemory {
  std::size_t rss_kib = 0;  // VmRSS: resident now
  std::size_t hwm_kib = 0;  // VmHWM: highest resident so far
};
// Reads /proc/<pid>/status; zeros when the process is gone.
ProcessMemory readMemory(pid_t pid);

std::string mib(std::size_t kib);

// Runs handlers until done() holds or the limit passes; returns done().
bool runUntil(boost::asio::io_context& ioc, const std::function<bool()>& done,
              Clock::duration limit);

}  // namespace quillmere::bench
