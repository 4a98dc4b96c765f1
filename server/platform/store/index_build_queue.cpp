/*
 * Runs index builds in order on one worker thread, which starts on first use. enqueue adds a name
 * to pending_ and the queue. run takes entries and builds them with the lock released, and
 * pending_ keeps the name until that build ends, so the same name cannot be queued twice. Failed
 * builds are counted per name. Each change of state notifies changed_, which both the worker and
 * waitUntilIdle wait on.
 */
#include "index_build_queue.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace quillmere::store {

IndexBuildQueue::~IndexBuildQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Builds not yet started are dropped. A build in progress still finishes, because run checks
    // stopping_ only while waiting, and join waits for it.
    queue_.clear();
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool IndexBuildQueue::enqueue(const std::string& name, std::function<void()> build) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || pending_.contains(name)) return false;
    if (auto failed = failures_.find(name);
        failed != failures_.end() && failed->second >= kMaxFailures) {
      return false;
    }
    pending_.insert(name);
    queue_.emplace_back(name, std::move(build));
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  }
  changed_.notify_all();
  return true;
}

std::size_t IndexBuildQueue::pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void IndexBuildQueue::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (queue_.empty() && !building_) || stopping_; });
}

void IndexBuildQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (stopping_) return;
    auto [name, build] = std::move(queue_.front());
    queue_.pop_front();
    building_ = true;
    // The lock is released so that enqueue, pending and waitUntilIdle are not held up during a
    // long build.
    lock.unlock();
    std::string error;
    try {
      build();
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "unknown error";
    }
    lock.lock();
    building_ = false;
    pending_.erase(name);
    if (!error.empty()) {
      int failures = ++failures_[name];
      if (failures >= kMaxFailures) {
        spdlog::error("query index {}: giving up after {} failed builds: {}", name, failures,
                      error);
      } else {
        spdlog::warn("query index {}: build failed ({}); a later query retries it", name, error);
      }
    }
    changed_.notify_all();
  }
}

}  // namespace quillmere::store
