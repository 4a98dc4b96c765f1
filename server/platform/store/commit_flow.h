// The backend-neutral steps of committing to a SQL store: refusing writes
// from a store's own transaction functions and change sinks, applying a
// WriteBatch to the current documents, and numbering and timing commits
// before they go to the change feed.
//
// Thread-safety: BusyScope and mayWrite concern the calling thread only;
// CommitSequence is guarded by the store's commit mutex; applyBatch uses only
// what it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "change_feed.h"
#include "write_batch.h"

namespace quillmere::store::sql {

// Marks `store` busy on this thread while a transaction function or change
// sink of it runs; such a function must not commit to the same store.
class BusyScope {
 public:
  explicit BusyScope(const void* store);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// Throws StoreError(failed-precondition) when `store` is busy on this thread
// or `holds_commit_mutex`: a transaction function or change sink is writing
// to its own store.
void checkMayWrite(const void* store, bool holds_commit_mutex);

// Commit numbers and commit times of one store.
class CommitSequence {
 public:
  // Commit times strictly increase, even if the clock steps back.
  Timestamp nextCommitTime() const;

  // Records the commit made at `commit_time` and hands it to `feed`, with
  // `store` marked busy so that sinks cannot write to it.
  CommitResult deliver(Timestamp commit_time, std::vector<DocumentChange> changes, ChangeFeed& feed,
                       const void* store);

  // Records the commit made at `commit_time` only (its delivery is left to
  // the caller).
  void committed(Timestamp commit_time) { last_commit_micros_ = commit_time.micros(); }

 private:
  std::uint64_t sequence_ = 0;
  std::int64_t last_commit_micros_ = 0;
};

// Applies `batch` at `commit_time`: reads each touched document once through
// `read_current`, applies the writes in order (applyWrite), and stores each
// document that changed through `write_change`. Returns the changes, in order
// of first touch; a document created and deleted in one batch is left out.
std::vector<DocumentChange> applyBatch(
    const WriteBatch& batch, Timestamp commit_time,
    const std::function<std::optional<Document>(const DocumentPath&)>& read_current,
    const std::function<void(const DocumentChange&)>& write_change);

}  // namespace quillmere::store::sql
