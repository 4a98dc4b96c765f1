// The change log of the PostgreSQL store: every commit, by any server process
// sharing the database, appends one row with its changes, numbered by a
// database sequence, in the same transaction as its writes. Each process
// reads the log back in position order and hands the commits to its change
// sinks, so every process sees every commit, in one order.
//
//   qm_change_log(position bigint PRIMARY KEY, commit_time bigint, origin text, changes text)
//   qm_change_readers(reader text PRIMARY KEY, position bigint, seen bigint)
//   qm_change_trim(through bigint)   the highest position deleted so far
//   qm_change_position   the sequence that numbers the rows
//
// Commit order: a position taken early can become visible after a later one
// (two transactions take 5 and 6, and 6 commits first); a reader that saw 6
// and moved on would never see 5. So append() takes a transaction-scoped
// advisory lock before it takes its position, and the lock is released only
// once the commit is visible (PostgreSQL makes a transaction visible before
// it releases its locks). Positions are thus taken and become visible in one
// order, and whatever a reader sees is every commit up to some position (a
// rolled-back commit leaves a hole that is never filled, which readers skip).
// The lock is held only from the append to the commit, after the commit's
// writes, and the store sends the append and the COMMIT together, so no
// round trip to the client falls inside it: commits of different processes
// still run their writes side by side, and only their last step, the commit
// itself, takes turns. Tracking
// positions still in flight instead would let those overlap too, but needs a
// reader to tell a position that will never come from one that is slow.
//
// Readers: each process records how far it has read (its heartbeat); rows
// every reader has read are deleted, and a reader silent for longer than the
// bound stops holding rows back, so a dead process cannot grow the log
// forever. A reader that falls that far behind finds rows missing
// (ReadBatch::trimmed_through) and must treat everything it follows as unknown.
//
// Thread-safety: none; each call uses the connection it is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "change_feed.h"
#include "postgres_connection.h"

namespace quillmere::store::postgres {

// The channel LISTEN/NOTIFY wakes readers on; append() notifies it.
inline constexpr const char* kChangeChannel = "qm_change_log";

// The SQL that creates the log's tables (part of the schema).
extern const char* const kChangeLogTables;

// A commit as read back from the log.
struct LoggedCommit {
  std::int64_t position = 0;
  std::string origin;
  Timestamp commit_time;
  std::vector<DocumentChange> changes;
  // Its changes could not be decoded (changes is then empty): readers treat
  // it as missed rather than stall on it.
  bool damaged = false;
};

// Inside the committing transaction, after its writes: appends the commit
// and notifies readers. Takes the log's lock (held until the transaction
// ends). Returns the position.
std::int64_t appendCommit(Connection& connection, const std::string& origin, Timestamp commit_time,
                          const std::vector<DocumentChange>& changes);
// The same as a statement to send with the commit's writes and its COMMIT
// (Connection::execAll), so that the lock is held for no round trip; its
// result holds the position (appendedPosition).
Statement appendStatement(const std::string& origin, Timestamp commit_time,
                          const std::vector<DocumentChange>& changes);
std::int64_t appendedPosition(const Result& result);

// The highest position visible now (0 for an empty log): where a reader
// that starts now begins.
std::int64_t lastPosition(Connection& connection);

// Up to `limit` commits after `position`, in position order, with the trim
// mark seen at the same moment: when it is above `position`, commits after
// `position` may be gone. Changes are decoded except for commits whose origin
// is `skip_origin` (left empty: that process has them already).
struct ReadBatch {
  std::int64_t trimmed_through = 0;
  std::vector<LoggedCommit> commits;
};
ReadBatch readCommits(Connection& connection, std::int64_t position, int limit,
                      const std::string& skip_origin);

// Records that `reader` has read through `position`, drops readers silent
// for longer than `bound_micros`, and deletes the rows every remaining reader
// has read.
void recordReader(Connection& connection, const std::string& reader, std::int64_t position,
                  std::int64_t now_micros, std::int64_t bound_micros);

// Removes the reader's record (an orderly shutdown).
void forgetReader(Connection& connection, const std::string& reader);

// The encoded form of a commit's changes and back (exposed for tests).
std::string encodeChanges(const std::vector<DocumentChange>& changes);
std::vector<DocumentChange> decodeChanges(std::string_view text);

}  // namespace quillmere::store::postgres
