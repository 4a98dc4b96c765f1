/*
 * Runs a task repeatedly on a jthread started by the constructor. The destructor requests a stop
 * and joins, and the wait inside run wakes on that stop request, so destruction does not have to
 * wait out the interval.
 */
#include "core/ops_support/periodic_task.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

namespace quillmere::core::ops_support {

PeriodicTask::PeriodicTask(std::string name, std::chrono::milliseconds every,
                           std::function<void()> task)
    : name_(std::move(name)),
      every_(every),
      task_(std::move(task)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

PeriodicTask::~PeriodicTask() {
  thread_.request_stop();
  thread_.join();
}

void PeriodicTask::run(std::stop_token stop) {
  // The first run waits a little, so start-up is not slowed by it.
  auto wait = std::chrono::milliseconds(std::min<std::int64_t>(every_.count(), 60'000));
  while (true) {
    {
      std::unique_lock lock(mutex_);
      // The predicate is never true, so wait_for returns false on every timeout and only a stop
      // request ends the loop.
      if (wake_.wait_for(lock, stop, wait, [] { return false; }) || stop.stop_requested()) return;
    }
    try {
      task_();
    } catch (const std::exception& error) {
      spdlog::warn("{}: {}", name_, error.what());
    }
    wait = every_;
  }
}

}  // namespace quillmere::core::ops_support
