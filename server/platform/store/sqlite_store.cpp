#include "sqlite_store.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <variant>

#include "commit_flow.h"
#include "connection_pool.h"
#include "owned_mutex.h"
#include "sqlite_query.h"
#include "sqlite_rows.h"
#include "sqlite_schema.h"
#include "store_error.h"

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
        known_indexes(sqlite::existingQueryIndexes(writer)) {}

  SqliteStoreOptions options;

  WriterMutex writer_mutex;
  Connection writer;            // guarded by writer_mutex
  sql::CommitSequence commits;  // guarded by writer_mutex

  ReaderPool readers;

  std::mutex index_mutex;
  std::set<std::string> known_indexes;  // guarded by index_mutex

  std::shared_ptr<ChangeFeed> feed = std::make_shared<ChangeFeed>();

  void checkMayWrite() const { sql::checkMayWrite(this, writer_mutex.heldByThisThread()); }

  // Creates the query's index unless it is known to exist. Takes the writer
  // mutex unless this thread holds it already (it then has no transaction open
  // on the writer).
  void ensureIndex(const std::optional<sqlite::IndexSpec>& index) {
    if (!index) return;
    {
      std::lock_guard lock(index_mutex);
      if (known_indexes.contains(index->name)) return;
    }
    std::unique_lock<WriterMutex> lock(writer_mutex, std::defer_lock);
    if (!writer_mutex.heldByThisThread()) lock.lock();
    sqlite::createQueryIndex(writer, *index);
    std::lock_guard index_lock(index_mutex);
    known_indexes.insert(index->name);
  }

  CompiledQuery prepareQuery(const Query& query) {
    validateQuery(query);
    CompiledQuery compiled = sqlite::compileQuery(query);
    ensureIndex(compiled.index);
    return compiled;
  }

  // Commits `batch` with the writer mutex held; `validate` (when given) must
  // confirm inside the write transaction that a transaction's reads still
  // hold. Throws Conflict when the write lock is busy and `busy_is_conflict`,
  // or when validation fails.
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
    return commits.deliver(commit_time, std::move(changes), *feed, this);
  }
};

namespace {

// One attempt of a transaction: reads on a reader snapshot, recorded so that
// the commit can check them again; writes buffered in the base class.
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

  // True when every read would give the same answer on `writer` now.
  bool readsStillHold(Connection& writer) const {
    for (const Read& read : reads_) {
      if (const auto* get = std::get_if<GetRead>(&read)) {
        if (sqlite::readRow(writer, get->path) != get->row) return false;
      } else {
        const auto& query = std::get<QueryRead>(read);
        if (sqlite::queryRows(writer, query.compiled) != query.rows) return false;
      }
    }
    return true;
  }

 protected:
  std::optional<Document> doGet(const DocumentPath& path) override {
    auto row = sqlite::readRow(snapshot(), path);
    reads_.push_back(GetRead{path, row});
    if (!row) return std::nullopt;
    return sqlite::toDocument(path.parent(), *row);
  }

  std::vector<Document> doQuery(const Query& query) override {
    CompiledQuery compiled = state_.prepareQuery(query);
    auto rows = sqlite::queryRows(snapshot(), compiled);
    auto documents = toDocuments(query.collection, rows);
    reads_.push_back(QueryRead{std::move(compiled), std::move(rows)});
    return documents;
  }

 private:
  struct GetRead {
    DocumentPath path;
    std::optional<StoredRow> row;
  };
  struct QueryRead {
    CompiledQuery compiled;
    std::vector<StoredRow> rows;
  };
  using Read = std::variant<GetRead, QueryRead>;

  Connection& snapshot() {
    if (!reader_) {
      reader_.emplace(state_.readers.acquire());
      (*reader_)->exec("BEGIN");  // the snapshot starts with the first read
    }
    return **reader_;
  }

  SqliteStoreState& state_;
  std::optional<ReaderPool::Lease> reader_;
  std::vector<Read> reads_;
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
  auto compiled = state_->prepareQuery(query);
  auto reader = state_->readers.acquire();
  return detail::toDocuments(query.collection, sqlite::queryRows(*reader, compiled));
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
    // After a conflict, hold the writer from the first read to the commit.
    std::unique_lock<detail::WriterMutex> lock(state_->writer_mutex, std::defer_lock);
    if (attempt > 1) lock.lock();

    detail::SqliteTransaction transaction(*state_);
    {
      sql::BusyScope busy(state_.get());
      fn(transaction);
    }
    transaction.endReads();
    if (transaction.writes().empty()) return {};

    if (!lock.owns_lock()) lock.lock();
    try {
      return state_->commitLocked(
          transaction.writes(), [&] { return transaction.readsStillHold(state_->writer); }, true);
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
  auto compiled = state_->prepareQuery(query);
  auto reader = state_->readers.acquire();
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

}  // namespace quillmere::store
