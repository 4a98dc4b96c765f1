// OwnedMutex: a mutex that knows which thread holds it, so a thread can tell
// that it already holds it (and must not wait for it again). The SQL stores
// guard their commits with one.
//
// Thread-safety: lock, unlock and heldByThisThread may run on any threads.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace quillmere::store::sql {

class OwnedMutex {
 public:
  void lock() {
    mutex_.lock();
    owner_.store(std::this_thread::get_id());
  }
  void unlock() {
    owner_.store(std::thread::id());
    mutex_.unlock();
  }
  bool heldByThisThread() const { return owner_.load() == std::this_thread::get_id(); }

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_;
};

}  // namespace quillmere::store::sql
