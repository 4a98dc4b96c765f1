/*
 * Guards a store against writes from its own transaction functions and change sinks through a
 * per-thread stack of busy stores, merges a batch's writes per document into before/after changes,
 * and gives each commit a strictly increasing time and a sequence number before handing it to the
 * feed.
 */
#include "commit_flow.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "store_error.h"

namespace quillmere::store::sql {
namespace {

// Stores whose transaction functions or change sinks run on this thread.
thread_local std::vector<const void*> t_busy_stores;

}  // namespace

// Scopes nest, so each destructor pops the entry its own constructor pushed; they must end in
// reverse order.
BusyScope::BusyScope(const void* store) { t_busy_stores.push_back(store); }

BusyScope::~BusyScope() { t_busy_stores.pop_back(); }

void checkMayWrite(const void* store, bool holds_commit_mutex) {
  if (holds_commit_mutex ||
      std::find(t_busy_stores.begin(), t_busy_stores.end(), store) != t_busy_stores.end()) {
    throw StoreError(ErrorCode::kFailedPrecondition,
                     "a transaction function or change sink cannot write to its own store");
  }
}

Timestamp CommitSequence::nextCommitTime() const {
  // E.g. last commit at 1000 µs and a clock reading 990 gives 1001.
  return Timestamp::fromMicros(std::max(Timestamp::now().micros(), last_commit_micros_ + 1));
}

CommitResult CommitSequence::deliver(Timestamp commit_time, std::vector<DocumentChange> changes,
                                     ChangeFeed& feed, const void* store) {
  last_commit_micros_ = commit_time.micros();
  // The pre-increment numbers the first commit 1, leaving 0 for results that wrote nothing.
  CommitResult result{++sequence_, commit_time, std::move(changes)};
  BusyScope busy(store);
  feed.deliver(result);
  return result;
}

std::vector<DocumentChange> applyBatch(
    const WriteBatch& batch, Timestamp commit_time,
    const std::function<std::optional<Document>(const DocumentPath&)>& read_current,
    const std::function<void(const DocumentChange&)>& write_change) {
  std::map<std::string, std::size_t> position;
  std::vector<DocumentChange> touched;
  for (const Write& write : batch.writes()) {
    // Keyed by path text: the first write to a document records its slot, and later writes to it
    // apply on top of the same change.
    auto [it, inserted] = position.emplace(write.path.str(), touched.size());
    if (inserted) {
      std::optional<Document> current = read_current(write.path);
      // Before and after both start as the stored state; only after moves as writes apply.
      touched.push_back({write.path, current, current});
    }
    DocumentChange& change = touched[it->second];
    change.after = applyWrite(write, change.after, commit_time);
  }
  std::vector<DocumentChange> changes;
  for (DocumentChange& change : touched) {
    if (!change.before && !change.after) continue;  // created and deleted in one batch
    write_change(change);
    changes.push_back(std::move(change));
  }
  return changes;
}

}  // namespace quillmere::store::sql
