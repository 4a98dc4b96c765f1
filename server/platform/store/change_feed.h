// ChangeFeed: the change sinks subscribed to a store, and delivery of each
// commit to them. Stores call deliver() once per commit, in commit order, on
// the committing thread.
//
// ChangeSubscription: owns one subscription; destroying it (or calling
// reset()) unsubscribes, and once that returns the sink is not called again.
// It may outlive the store.
//
// Thread-safety: subscribe, unsubscribe and deliver may run on any threads.
// A sink may unsubscribe itself or subscribe others from inside a call;
// those subscribed during a delivery see the next commit first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "document.h"

namespace quillmere::store {

// One document's change within a commit: its state before the commit and
// after it (nullopt when absent). A document written several times in one
// commit appears once, with its state before and after the whole commit.
struct DocumentChange {
  DocumentPath path;
  std::optional<Document> before;
  std::optional<Document> after;
};

struct CommitResult {
  // Numbers this store's commits 1, 2, 3... in commit order since the store
  // was opened; 0 when nothing was written (an empty batch or a transaction
  // without writes).
  std::uint64_t sequence = 0;
  Timestamp commit_time;
  std::vector<DocumentChange> changes;
  // Set, on a result without changes, when commits were lost to this store
  // (a PostgreSQL store that fell further behind the shared change log than
  // its bound): whatever a sink follows may be stale and should be read again.
  bool missed = false;
};

// Called after each commit with writes. It must not throw (the commit is
// already durable; an escaping exception ends the process) and must not
// write to the store (that fails with failed-precondition); reading is fine.
using ChangeSink = std::function<void(const CommitResult&)>;

class ChangeFeed;

class ChangeSubscription {
 public:
  ChangeSubscription() = default;
  ChangeSubscription(std::weak_ptr<ChangeFeed> feed, std::uint64_t id)
      : feed_(std::move(feed)), id_(id) {}
  ChangeSubscription(ChangeSubscription&& other) noexcept;
  ChangeSubscription& operator=(ChangeSubscription&& other) noexcept;
  ChangeSubscription(const ChangeSubscription&) = delete;
  ChangeSubscription& operator=(const ChangeSubscription&) = delete;
  ~ChangeSubscription() { reset(); }

  void reset();
  // Whether this still names a subscription of a living store.
  bool active() const { return id_ != 0 && !feed_.expired(); }

 private:
  std::weak_ptr<ChangeFeed> feed_;
  std::uint64_t id_ = 0;
};

class ChangeFeed : public std::enable_shared_from_this<ChangeFeed> {
 public:
  ChangeSubscription subscribe(ChangeSink sink);
  void unsubscribe(std::uint64_t id);
  void deliver(const CommitResult& result) noexcept;

 private:
  struct Entry {
    std::uint64_t id;
    ChangeSink sink;
    bool active = true;
  };
  // Recursive so that a sink may (un)subscribe while delivery holds it; held
  // during delivery so that unsubscribe waits for a call in progress.
  std::recursive_mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
  std::uint64_t next_id_ = 1;
};

}  // namespace quillmere::store
