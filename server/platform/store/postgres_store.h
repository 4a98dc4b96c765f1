// PostgresStore: the Store on a PostgreSQL database, for teams that share one
// server.
//
// Storage: the tables of postgres_schema.h (documents with data as jsonb,
// array_entries, qm_schema), in the first schema of the connection's
// search_path, created on first use. Sort keys are computed in the database
// by the IMMUTABLE function qm_key, byte for byte those of sort_key.h, so
// query indexes are expression indexes over it. Queries are compiled to
// parameterized SQL (postgres_query.h); the expression index each query
// shape needs is built once, after its first use, in the background with
// CREATE INDEX CONCURRENTLY (writes go on meanwhile; index_build_queue.h),
// and queries of the shape use it once it is valid.
//
// Durability: a commit is acknowledged once PostgreSQL has committed it; with
// the server's default synchronous_commit it survives a crash of either side.
//
// Concurrency: reads and transaction bodies run concurrently on a pool of
// connections. Commits made through this store run their writes one at a
// time, under a process-wide commit mutex, so that commit times increase.
// Transactions run at SERIALIZABLE
// isolation, so their reads (documents and query results) are protected by
// PostgreSQL's conflict detection; a serialization failure or deadlock starts
// the attempt over, and a transaction that conflicted runs its next attempts
// alone among this store's transactions (transaction_gate.h), so only a plain
// commit or another process writing the same rows can make it give up with
// aborted. No transaction reads while holding the commit mutex, and nothing
// is read again at commit: PostgreSQL checks the reads from the predicate
// locks it took while they ran, at a cost that does not grow with what the
// queries scanned. Unlike the SQLite store, which retries whenever anything read
// has changed, a transaction here may still commit after another commit
// changed a query result it read, when PostgreSQL can order it before that
// commit (the outcome is serializable either way). Plain commits lock the
// rows they change (SELECT ... FOR UPDATE) and apply WriteBatch's applyWrite
// to them.
//
// Several server processes may share one database. Every commit, by any of
// them, is appended to the database's change log in its own transaction
// (change_log.h), and each store reads the log back on a thread of its own
// (change_log_tail.h): change sinks hear of every commit made since the store
// was opened, by this process or another, in one order that is the same in
// every process, on the tail's thread. A commit returns once the sinks of
// its own store have heard of it, so what a caller does next comes after it.
// Commit times come from each process's clock; they increase along the log
// as far as the servers' clocks agree.
//
// Thread-safety: every method may be called from any thread.
#pragma once

#include <memory>
#include <string>

#include "change_log_tail.h"
#include "index_policy.h"
#include "store.h"

namespace quillmere::store {

namespace detail {
struct PostgresStoreState;
}

struct PostgresStoreOptions {
  // Attempts of one runTransaction (and of a plain commit that meets a
  // deadlock with another process) before it throws aborted (at least 1).
  int max_transaction_attempts = 5;
  // Connections kept open while idle (more are opened on demand).
  unsigned idle_connections = 4;
  // Which indexes clients' queries may build (index_policy.h).
  IndexPolicy client_indexes;
  // How the change log is read and trimmed.
  postgres::ChangeLogTailOptions change_log;
};

class PostgresStore final : public Store {
 public:
  // Connects with a libpq connection string ("host=... port=... dbname=...")
  // and creates the schema when missing. Throws StoreError: unavailable
  // (cannot connect), failed-precondition (the schema is newer than this
  // program, or the database is not UTF8), internal.
  explicit PostgresStore(std::string conninfo, PostgresStoreOptions options = {});
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

  std::optional<Document> get(const DocumentPath& path) override;
  std::vector<Document> query(const Query& query) override;
  std::vector<Document> queryFields(const Query& query, const FieldSelection& selection) override;
  // Grouped in the database: one scan answers every counted field.
  ValueCounts countValues(const Query& query, const std::vector<CountedField>& fields) override;
  CommitResult commit(const WriteBatch& batch) override;
  CommitResult runTransaction(const TransactionFunction& fn) override;
  ChangeSubscription subscribe(ChangeSink sink) override;

  // PostgreSQL's plan for the query (EXPLAIN), one line per plan node, after
  // building its index; for diagnostics and tests. Throws like query.
  std::string explainQuery(const Query& query);
  // Waits until the query indexes queued so far are built or have failed
  // (for tests and benchmarks).
  void waitForIndexBuilds();

  // The database's size on disk (documents, indexes and everything else in
  // it), for monitoring. Throws like get.
  std::uint64_t databaseBytes();

  // Ends the change log reader's connection as a network failure would; it
  // connects again and goes on from its position (for tests).
  void dropChangeLogConnection();

 private:
  std::unique_ptr<detail::PostgresStoreState> state_;
};

}  // namespace quillmere::store
