#include "sqlite_store.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

#include "commit_flow.h"
#include "connection_pool.h"
#include "index_build_queue.h"
#include "index_policy.h"
#include "json_fields.h"
#include "owned_mutex.h"
#include "recent_commits.h"
#include "sqlite_query.h"
#include "sqlite_rows.h"
#include "sqlite_schema.h"
#include "store_error.h"
#include "transaction_gate.h"
#include "value_counts.h"

namespace quillmere::store {
namespace detail {
namespace {

using sql::toDocuments;
using sqlite::CompiledQuery;
using sqlite::Connection;
using sqlite::StoredRow;
using WriterMutex = sql::OwnedMutex;
using ReaderPool = sql::ConnectionPool<Connection>;

// Thrown inside the store when a transaction attempt must start over.
struct Conflict {};

}  // namespace

struct SqliteStoreState {
  SqliteStoreState(const std::filesystem::path& file, const SqliteStoreOptions& options)
      : options(options),
        writer(sqlite::openWriter(file, options)),
        readers([file, options] { return sqlite::openReader(file, options); },
                options.idle_readers),
        known_indexes(sqlite::existingQueryIndexes(writer)),
        data_version(dataVersion()) {}

  SqliteStoreOptions options;

  WriterMutex writer_mutex;
  Connection writer;            // guarded by writer_mutex
  sql::CommitSequence commits;  // guarded by writer_mutex

  sql::RecentCommits recent;
  sql::TransactionGate gate;

  ReaderPool readers;

  std::mutex index_mutex;
  std::set<std::string> known_indexes;  // guarded by index_mutex

  // The writer's PRAGMA data_version when this process last held the write
  // lock; it changes when another process commits. Guarded by writer_mutex.
  std::int64_t data_version;

  std::shared_ptr<ChangeFeed> feed = std::make_shared<ChangeFeed>();

  // Declared after what its builds use, so that it stops first.
  IndexBuildQueue index_builds;

  std::int64_t dataVersion() {
    auto statement = writer.prepare("PRAGMA data_version");
    statement->step();
    return statement->columnInt(0);
  }

  void checkMayWrite() const { sql::checkMayWrite(this, writer_mutex.heldByThisThread()); }

  // Queues the build of the query's index unless it is known to exist. The
  // build holds the writer for as long as it reads every document (see
  // docs/store.md for how long), so it runs on the build thread and the
  // query is answered without it meanwhile.
  void ensureIndex(const std::optional<sqlite::IndexSpec>& index) {
    if (!index) return;
    {
      std::lock_guard lock(index_mutex);
      if (known_indexes.contains(index->name)) return;
      // A client's query builds only what the policy allows; it still runs
      // without the index, from another one or by reading its collection.
      if (inClientQuery() && !options.client_indexes.allows(
                                 index->fields, known_indexes.size() + index_builds.pending())) {
        return;
      }
    }
    index_builds.enqueue(index->name, [this, spec = *index] { buildIndex(spec); });
  }

  // On the index build thread.
  void buildIndex(const sqlite::IndexSpec& index) {
    {
      std::lock_guard<WriterMutex> lock(writer_mutex);
      sqlite::createQueryIndex(writer, index);
    }
    std::lock_guard index_lock(index_mutex);
    known_indexes.insert(index.name);
  }

  // Compiles `query` for running on `reader`, which first counts its
  // array filter's value where that decides the SQL's form.
  CompiledQuery prepareQuery(const Query& query, Connection& reader) {
    validateQuery(query);
    sql::ArrayFilterForm form = sql::ArrayFilterForm::kJoin;
    if (auto count = sqlite::arrayEntryCount(query)) {
      auto statement = reader.prepare(count->sql);
      sqlite::bindAll(*statement, count->params);
      form = sql::arrayFilterForm(statement->step() ? statement->columnInt(0) : 0);
    }
    CompiledQuery compiled = sqlite::compileQuery(query, form);
    ensureIndex(compiled.index);
    return compiled;
  }

  // Commits `batch` with the writer mutex held; `validate` (when given) must
  // confirm inside the write transaction, from recent (never by reading the
  // database), that a transaction's reads still hold. Throws Conflict when
  // the write lock is busy and `busy_is_conflict`, or when validation fails.
  template <typename Validate>
  CommitResult commitLocked(const WriteBatch& batch, Validate&& validate, bool busy_is_conflict) {
    Timestamp commit_time = commits.nextCommitTime();
    int rc = sqlite3_exec(writer.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      if (busy_is_conflict && (rc & 0xff) == SQLITE_BUSY) throw Conflict{};
      sqlite::throwError(writer.get(), rc, "begin");
    }
    std::vector<DocumentChange> changes;
    try {
      // Commits of other processes are not in recent: they conflict with
      // every reader open now.
      if (std::int64_t version = dataVersion(); version != data_version) {
        recent.recordUnknown();
        data_version = version;
      }
      if (!validate()) throw Conflict{};
      changes = sql::applyBatch(
          batch, commit_time,
          [&](const DocumentPath& path) -> std::optional<Document> {
            auto row = sqlite::readRow(writer, path);
            if (!row) return std::nullopt;
            return sqlite::toDocument(path.parent(), *row);
          },
          [&](const DocumentChange& change) {
            sqlite::writeDocument(writer, change.path, change.before, change.after);
          });
      writer.exec("COMMIT");
    } catch (...) {
      sqlite3_exec(writer.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    recent.record(changes);
    return commits.deliver(commit_time, std::move(changes), *feed, this);
  }
};

namespace {

// One attempt of a transaction: reads on a reader snapshot, noted (what was
// read, not what it returned) so that the commit can check them against the
// commits made since; writes buffered in the base class.
class SqliteTransaction final : public Transaction {
 public:
  explicit SqliteTransaction(SqliteStoreState& state) : state_(state) {}
  ~SqliteTransaction() override { endReads(); }

  // Ends the read snapshot and returns the reader.
  void endReads() noexcept {
    if (reader_) {
      sqlite3_exec((*reader_)->get(), "ROLLBACK", nullptr, nullptr, nullptr);
      reader_.reset();
    }
  }

  // True when no commit since the snapshot began changed what was read.
  bool readsStillHold() const {
    return !ticket_ || state_.recent.unchangedSince(ticket_->ticket(), reads_);
  }

 protected:
  std::optional<Document> doGet(const DocumentPath& path) override {
    auto row = sqlite::readRow(snapshot(), path);
    reads_.documents.push_back(path);
    if (!row) return std::nullopt;
    return sqlite::toDocument(path.parent(), *row);
  }

  std::vector<Document> doQuery(const Query& query) override {
    CompiledQuery compiled = state_.prepareQuery(query, snapshot());
    auto rows = sqlite::queryRows(snapshot(), compiled);
    reads_.queries.push_back(query);
    return toDocuments(query.collection, rows);
  }

 private:
  Connection& snapshot() {
    if (!reader_) {
      // The ticket comes first: the snapshot then holds at least every
      // commit recorded before it.
      ticket_.emplace(state_.recent);
      reader_.emplace(state_.readers.acquire());
      (*reader_)->exec("BEGIN");  // the snapshot starts with the first read
    }
    return **reader_;
  }

  SqliteStoreState& state_;
  std::optional<sql::RecentCommitsReader> ticket_;
  std::optional<ReaderPool::Lease> reader_;
  sql::ReadSet reads_;
};

}  // namespace
}  // namespace detail

SqliteStore::SqliteStore(const std::filesystem::path& file, SqliteStoreOptions options)
    : state_(std::make_unique<detail::SqliteStoreState>(file, options)) {}

SqliteStore::~SqliteStore() = default;

std::optional<Document> SqliteStore::get(const DocumentPath& path) {
  auto reader = state_->readers.acquire();
  auto row = sqlite::readRow(*reader, path);
  if (!row) return std::nullopt;
  return sqlite::toDocument(path.parent(), *row);
}

std::vector<Document> SqliteStore::query(const Query& query) {
  auto reader = state_->readers.acquire();
  auto compiled = state_->prepareQuery(query, *reader);
  return detail::toDocuments(query.collection, sqlite::queryRows(*reader, compiled));
}

std::vector<Document> SqliteStore::queryFields(const Query& query,
                                               const FieldSelection& selection) {
  auto reader = state_->readers.acquire();
  auto compiled = state_->prepareQuery(query, *reader);
  return sql::toSelectedDocuments(query.collection, selection,
                                  sqlite::queryRows(*reader, compiled));
}

ValueCounts SqliteStore::countValues(const Query& query, const std::vector<CountedField>& fields) {
  validateCounts(query, fields);
  auto [distinct, column_of] = countedReads(fields);
  auto reader = state_->readers.acquire();
  auto compiled = state_->prepareQuery(query, *reader);
  auto statement = reader->prepare(compiled.sql);
  sqlite::bindAll(*statement, compiled.params);
  ValueCounter counter(fields);
  while (statement->step()) {
    auto id = statement->columnText(0);
    std::vector<std::optional<Value>> values;
    try {
      values = decodeJsonFields(statement->columnText(1), distinct);
    } catch (const StoreError& error) {
      throw StoreError(ErrorCode::kInternal, "stored document " + query.collection.str() + "/" +
                                                 std::string(id) + " is damaged: " + error.what());
    }
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const auto& value = values[column_of[f]];
      counter.add(id, f, value ? &*value : nullptr);
    }
  }
  return counter.take();
}

CommitResult SqliteStore::commit(const WriteBatch& batch) {
  state_->checkMayWrite();
  if (batch.empty()) return {};
  std::lock_guard lock(state_->writer_mutex);
  try {
    return state_->commitLocked(
        batch, [] { return true; }, false);
  } catch (const detail::Conflict&) {
    throw StoreError(ErrorCode::kInternal, "unexpected conflict in a plain commit");
  }
}

CommitResult SqliteStore::runTransaction(const TransactionFunction& fn) {
  state_->checkMayWrite();
  int attempts = std::max(1, state_->options.max_transaction_attempts);
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    // After a conflict, run alone among transactions (transaction_gate.h).
    sql::TransactionGate::Pass pass(state_->gate, attempt > 1);
    detail::SqliteTransaction transaction(*state_);
    {
      sql::BusyScope busy(state_.get());
      fn(transaction);
    }
    transaction.endReads();
    if (transaction.writes().empty()) return {};

    std::lock_guard lock(state_->writer_mutex);
    try {
      return state_->commitLocked(
          transaction.writes(), [&] { return transaction.readsStillHold(); }, true);
    } catch (const detail::Conflict&) {
      // Try again.
    }
  }
  throw StoreError(ErrorCode::kAborted,
                   "transaction kept conflicting after " + std::to_string(attempts) + " attempts");
}

ChangeSubscription SqliteStore::subscribe(ChangeSink sink) {
  return state_->feed->subscribe(std::move(sink));
}

std::string SqliteStore::explainQuery(const Query& query) {
  auto reader = state_->readers.acquire();
  auto compiled = state_->prepareQuery(query, *reader);
  state_->index_builds.waitUntilIdle();
  // EXPLAIN does not check the schema version; running the query does, so
  // the plan below sees an index created since this connection last read.
  sqlite::queryRows(*reader, compiled);
  auto statement = reader->prepare("EXPLAIN QUERY PLAN " + compiled.sql);
  sqlite::bindAll(*statement, compiled.params);
  std::string plan;
  while (statement->step()) {
    plan.append(statement->columnText(3));
    plan.push_back('\n');
  }
  return plan;
}

void SqliteStore::waitForIndexBuilds() { state_->index_builds.waitUntilIdle(); }

}  // namespace quillmere::store
