// PeriodicTask: runs a task on its own thread, once soon after start-up and
// then at a fixed interval, until destroyed. An exception from the task is
// logged with the task's name and the next run goes ahead.
//
// Thread-safety: construct and destroy from one thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quillmere::core::ops_support {

class PeriodicTask {
 public:
  PeriodicTask(std::string name, std::chrono::milliseconds every, std::function<void()> task);
  ~PeriodicTask();
  PeriodicTask(const PeriodicTask&) = delete;
  PeriodicTask& operator=(const PeriodicTask&) = delete;

 private:
  void run(std::stop_token stop);

  std::string name_;
  std::chrono::milliseconds every_;
  std::function<void()> task_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: started once the members above exist
};

}  // namespace quillmere::core::ops_support
