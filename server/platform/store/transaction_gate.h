// TransactionGate: how a SQL store's transaction attempts take turns. First
// attempts run side by side; an attempt after a conflict runs alone among
// transactions: it waits for the attempts under way to end and holds new
// ones back until it is done, so it cannot conflict with another
// transaction again (only a plain commit, or another process, still can).
// Plain commits never pass the gate, and no attempt holds the store's commit
// lock while it reads, so no write waits for a transaction's reads.
//
// Thread-safety: every method may be called from any thread.
#pragma once

#include <condition_variable>
#include <mutex>

namespace quillmere::store::sql {

class TransactionGate {
 public:
  // RAII: one attempt's passage, alone (`retry`) or side by side.
  class Pass {
   public:
    Pass(TransactionGate& gate, bool retry) : gate_(gate), alone_(retry) {
      std::unique_lock lock(gate_.mutex_);
      if (alone_) {
        ++gate_.waiting_alone_;
        gate_.changed_.wait(lock, [&] { return !gate_.alone_ && gate_.side_by_side_ == 0; });
        --gate_.waiting_alone_;
        gate_.alone_ = true;
      } else {
        // A waiting retry goes first, so retries cannot starve.
        gate_.changed_.wait(lock, [&] { return !gate_.alone_ && gate_.waiting_alone_ == 0; });
        ++gate_.side_by_side_;
      }
    }
    ~Pass() {
      std::lock_guard lock(gate_.mutex_);
      if (alone_) {
        gate_.alone_ = false;
      } else {
        --gate_.side_by_side_;
      }
      gate_.changed_.notify_all();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    TransactionGate& gate_;
    bool alone_;
  };

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int side_by_side_ = 0;
  int waiting_alone_ = 0;
  bool alone_ = false;
};

}  // namespace quillmere::store::sql
