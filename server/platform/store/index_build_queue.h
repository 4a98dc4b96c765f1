// IndexBuildQueue: builds query indexes one at a time on a thread of its own,
// off the request path. A query whose index is not built yet is answered
// without it (from another index or by reading its collection); the index is
// used once its build has finished. A build that throws is logged and
// forgotten, so a later query of the same shape queues it again; after
// kMaxFailures failures the index is given up (logged once) until restart.
//
// Thread-safety: every method may be called from any thread, but
// waitUntilIdle must not be called from a build.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace quillmere::store {

class IndexBuildQueue {
 public:
  static constexpr int kMaxFailures = 3;

  IndexBuildQueue() = default;
  // Finishes the build in progress (if any) and drops the rest.
  ~IndexBuildQueue();
  IndexBuildQueue(const IndexBuildQueue&) = delete;
  IndexBuildQueue& operator=(const IndexBuildQueue&) = delete;

  // Queues `build` for the index `name` unless it is queued or building
  // already, or was given up. Returns whether it was queued.
  bool enqueue(const std::string& name, std::function<void()> build);

  // Indexes queued or building (they count toward the store's index cap).
  std::size_t pending() const;

  // Waits until nothing is queued or building (for tests, benchmarks and
  // diagnostics).
  void waitUntilIdle();

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, std::function<void()>>> queue_;  // guarded by mutex_
  std::set<std::string> pending_;                                    // guarded by mutex_
  std::map<std::string, int> failures_;                              // guarded by mutex_
  bool building_ = false;                                            // guarded by mutex_
  bool stopping_ = false;                                            // guarded by mutex_
  std::thread worker_;                                               // started by the first enqueue
};

}  // namespace quillmere::store
