// SqliteStore: the Store on one SQLite file, in WAL mode.
//
// Storage: the tables `documents` (parent, id, data as JSON, created and
// updated in microseconds) and `array_entries` (one row per element of every
// list field whose path is queryable), schema version in PRAGMA user_version.
// Every connection registers qm_key (see sqlite_key_function.h). Queries are
// compiled to parameterized SQL (sqlite_query.h); the expression index each
// query shape needs is built once, after its first use, on a thread of its
// own (index_build_queue.h): the build holds the writer while it reads every
// document, so the query that asked for it is answered without it.
//
// Durability: with synchronous FULL (the default) every acknowledged commit
// has been synced to disk and survives a killed process, a system crash or a
// power cut. NORMAL syncs only at checkpoints: an acknowledged commit still
// survives a killed process, but the last commits may be lost (never
// half-applied) if the system crashes or loses power. Commits are faster
// with NORMAL.
//
// Thread-safety: every method may be called from any thread. One writer
// connection, guarded by a mutex, runs commits in turn; reads use a pool of
// reader connections, which WAL lets run concurrently with each other and
// with the writer. Transactions read on a reader snapshot and note what they
// read; under the writer mutex the commit checks those reads against the
// changes of the commits made since, kept in memory (recent_commits.h), so
// no query runs while writers wait. A transaction that conflicted runs its
// next attempts alone among transactions (transaction_gate.h), so only a
// plain commit touching what it read, or another process writing the same
// file, can make it give up with aborted. Change sinks run on the committing
// thread while the writer mutex is held.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "index_policy.h"
#include "store.h"

namespace quillmere::store {

namespace detail {
struct SqliteStoreState;
}

struct SqliteStoreOptions {
  enum class Synchronous { kNormal, kFull };
  Synchronous synchronous = Synchronous::kFull;
  // Attempts of one runTransaction before it throws aborted (at least 1).
  int max_transaction_attempts = 5;
  // How long a commit waits for another process's write lock before it
  // fails with unavailable (a transaction attempt counts it as a conflict).
  std::chrono::milliseconds busy_timeout{5000};
  // Reader connections kept open while idle (more are opened on demand).
  unsigned idle_readers = 4;  // Which indexes clients' queries may build (index_policy.h).
  IndexPolicy client_indexes;
};

class SqliteStore final : public Store {
 public:
  // Opens or creates the database file and its schema. Throws StoreError:
  // unavailable (cannot open or lock the file), failed-precondition (the
  // file's schema is newer than this program), internal (not a database
  // of ours, or damaged).
  explicit SqliteStore(const std::filesystem::path& file, SqliteStoreOptions options = {});
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<Document> get(const DocumentPath& path) override;
  std::vector<Document> query(const Query& query) override;
  std::vector<Document> queryFields(const Query& query, const FieldSelection& selection) override;
  // Counts while stepping through the rows, one parse of each, without
  // keeping them: the same single read a count in SQL would make (SQLite's
  // JSON functions would parse each document again per field).
  ValueCounts countValues(const Query& query, const std::vector<CountedField>& fields) override;
  CommitResult commit(const WriteBatch& batch) override;
  CommitResult runTransaction(const TransactionFunction& fn) override;
  ChangeSubscription subscribe(ChangeSink sink) override;

  // SQLite's plan for the query, one step per line (EXPLAIN QUERY PLAN),
  // after building its index; for diagnostics and tests. Throws like query.
  std::string explainQuery(const Query& query);
  // Waits until the query indexes queued so far are built or have failed
  // (for tests and benchmarks).
  void waitForIndexBuilds();

 private:
  std::unique_ptr<detail::SqliteStoreState> state_;
};

}  // namespace quillmere::store
