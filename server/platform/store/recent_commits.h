// RecentCommits: the changes of a SQLite store's latest commits, kept only
// while a transaction that started reading before them may still commit, so
// that the transaction's reads are checked against them in memory at commit
// instead of being run again while every other writer waits.
//
// A read document conflicts with a later change of the same path; a read
// query conflicts with a later change whose document matched the query
// (query.h's matches) before or after it. The limit is left out, so a
// change that stayed outside a limited result still counts: the check may
// report a conflict that a re-run would not, never the other way round.
//
// Thread-safety: every method may be called from any thread; record,
// recordUnknown and unchangedSince must be called by the thread that holds
// the store's commit lock, in commit order.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "change_feed.h"
#include "query.h"

namespace quillmere::store::sql {

// What one transaction attempt read.
struct ReadSet {
  std::vector<DocumentPath> documents;
  std::vector<Query> queries;

  bool empty() const { return documents.empty() && queries.empty(); }
};

class RecentCommits {
 public:
  // The position of a reader among the recorded commits.
  using Ticket = std::uint64_t;

  // At most this many commits are kept for readers that are still open; a
  // reader older than the oldest kept commit conflicts.
  explicit RecentCommits(std::size_t max_kept = 4096) : max_kept_(max_kept) {}

  // A transaction is about to take its read snapshot: that snapshot holds at
  // least every commit recorded so far. Each enter needs one leave.
  Ticket enter();
  void leave(Ticket ticket);

  // Records a commit once it is durable (after COMMIT), before the commit
  // lock is released. Kept only if a reader may need it.
  void record(const std::vector<DocumentChange>& changes);
  // Records that the database changed in a way this process did not see
  // (another process wrote to it): every open reader conflicts.
  void recordUnknown();

  // True when nothing recorded after `ticket` changes what `reads` read.
  bool unchangedSince(Ticket ticket, const ReadSet& reads) const;

 private:
  struct Entry {
    std::uint64_t sequence = 0;
    bool unknown = false;
    std::vector<DocumentChange> changes;
  };

  void trim();  // with mutex_ held

  std::size_t max_kept_;
  mutable std::mutex mutex_;
  std::uint64_t last_ = 0;             // sequence of the last recorded commit
  std::uint64_t forgotten_up_to_ = 0;  // entries up to here dropped while still needed
  std::multiset<Ticket> readers_;
  std::deque<Entry> entries_;
};

// RAII: a reader's ticket, left at destruction.
class RecentCommitsReader {
 public:
  explicit RecentCommitsReader(RecentCommits& commits)
      : commits_(commits), ticket_(commits.enter()) {}
  ~RecentCommitsReader() { commits_.leave(ticket_); }
  RecentCommitsReader(const RecentCommitsReader&) = delete;
  RecentCommitsReader& operator=(const RecentCommitsReader&) = delete;

  RecentCommits::Ticket ticket() const { return ticket_; }

 private:
  RecentCommits& commits_;
  RecentCommits::Ticket ticket_;
};

}  // namespace quillmere::store::sql
