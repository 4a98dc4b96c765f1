#include "sqlite_store.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <variant>

#include "sqlite_query.h"
#include "sqlite_rows.h"
#include "sqlite_schema.h"
#include "store_error.h"

namespace quillmere::store {
namespace detail {
namespace {

using sqlite::CompiledQuery;
using sqlite::Connection;
using sqlite::StoredRow;

// A mutex that knows which thread holds it, so a thread can tell that it
// already holds it (and must not wait for it again).
class WriterMutex {
 public:
  void lock() {
    mutex_.lock();
    owner_.store(std::this_thread::get_id());
  }
  void unlock() {
    owner_.store(std::thread::id());
    mutex_.unlock();
  }
  bool heldByThisThread() const { return owner_.load() == std::this_thread::get_id(); }

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_;
};

// Reader connections: handed out one per reader, opened on demand, a few kept
// open when returned.
class ReaderPool {
 public:
  class Lease {
   public:
    Lease(ReaderPool& pool, Connection connection)
        : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept
        : pool_(other.pool_), connection_(std::exchange(other.connection_, std::nullopt)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (connection_) pool_->release(std::move(*connection_));
    }
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return &*connection_; }

   private:
    ReaderPool* pool_;
    std::optional<Connection> connection_;
  };

  ReaderPool(std::filesystem::path file, SqliteStoreOptions options)
      : file_(std::move(file)), options_(options) {}

  Lease acquire() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        Connection connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
      }
    }
    return Lease(*this, sqlite::openReader(file_, options_));
  }

 private:
  void release(Connection connection) {
    std::lock_guard lock(mutex_);
    if (idle_.size() < options_.idle_readers) idle_.push_back(std::move(connection));
  }

  std::filesystem::path file_;
  SqliteStoreOptions options_;
  std::mutex mutex_;
  std::vector<Connection> idle_;
};

// Thrown inside the store when a transaction attempt must start over.
struct Conflict {};

// Stores whose transaction functions or change sinks run on this thread; such
// a function must not commit to the same store.
thread_local std::vector<const void*> t_busy_stores;

class BusyScope {
 public:
  explicit BusyScope(const void* store) { t_busy_stores.push_back(store); }
  ~BusyScope() { t_busy_stores.pop_back(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

std::vector<Document> toDocuments(const CollectionPath& parent,
                                  const std::vector<StoredRow>& rows) {
  std::vector<Document> documents;
  documents.reserve(rows.size());
  for (const StoredRow& row : rows) documents.push_back(sqlite::toDocument(parent, row));
  return documents;
}

}  // namespace

struct SqliteStoreState {
  SqliteStoreState(const std::filesystem::path& file, const SqliteStoreOptions& options)
      : options(options),
        writer(sqlite::openWriter(file, options)),
        readers(file, options),
        known_indexes(sqlite::existingQueryIndexes(writer)) {}

  SqliteStoreOptions options;

  WriterMutex writer_mutex;
  Connection writer;                    // guarded by writer_mutex
  std::uint64_t sequence = 0;           // guarded by writer_mutex
  std::int64_t last_commit_micros = 0;  // guarded by writer_mutex

  ReaderPool readers;

  std::mutex index_mutex;
  std::set<std::string> known_indexes;  // guarded by index_mutex

  std::shared_ptr<ChangeFeed> feed = std::make_shared<ChangeFeed>();

  void checkMayWrite() const {
    if (writer_mutex.heldByThisThread() ||
        std::find(t_busy_stores.begin(), t_busy_stores.end(), this) != t_busy_stores.end()) {
      throw StoreError(ErrorCode::kFailedPrecondition,
                       "a transaction function or change sink cannot write to its own store");
    }
  }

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

  // Commit times strictly increase, even if the clock steps back.
  Timestamp nextCommitTime() const {
    return Timestamp::fromMicros(std::max(Timestamp::now().micros(), last_commit_micros + 1));
  }

  std::vector<DocumentChange> applyBatch(const WriteBatch& batch, Timestamp commit_time) {
    std::map<std::string, std::size_t> position;
    std::vector<DocumentChange> touched;
    for (const Write& write : batch.writes()) {
      auto [it, inserted] = position.emplace(write.path.str(), touched.size());
      if (inserted) {
        std::optional<Document> current;
        if (auto row = sqlite::readRow(writer, write.path)) {
          current = sqlite::toDocument(write.path.parent(), *row);
        }
        touched.push_back({write.path, current, current});
      }
      DocumentChange& change = touched[it->second];
      change.after = applyWrite(write, change.after, commit_time);
    }
    std::vector<DocumentChange> changes;
    for (DocumentChange& change : touched) {
      if (!change.before && !change.after) continue;  // created and deleted in one batch
      sqlite::writeDocument(writer, change.path, change.before, change.after);
      changes.push_back(std::move(change));
    }
    return changes;
  }

  // Commits `batch` with the writer mutex held; `validate` (when given) must
  // confirm inside the write transaction that a transaction's reads still
  // hold. Throws Conflict when the write lock is busy and `busy_is_conflict`,
  // or when validation fails.
  template <typename Validate>
  CommitResult commitLocked(const WriteBatch& batch, Validate&& validate, bool busy_is_conflict) {
    Timestamp commit_time = nextCommitTime();
    int rc = sqlite3_exec(writer.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      if (busy_is_conflict && (rc & 0xff) == SQLITE_BUSY) throw Conflict{};
      sqlite::throwError(writer.get(), rc, "begin");
    }
    std::vector<DocumentChange> changes;
    try {
      if (!validate()) throw Conflict{};
      changes = applyBatch(batch, commit_time);
      writer.exec("COMMIT");
    } catch (...) {
      sqlite3_exec(writer.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    last_commit_micros = commit_time.micros();
    CommitResult result{++sequence, commit_time, std::move(changes)};
    BusyScope busy(this);
    feed->deliver(result);
    return result;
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
      detail::BusyScope busy(state_.get());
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
  sqlite::bindAll(*statement, compiled.bindings);
  std::string plan;
  while (statement->step()) {
    plan.append(statement->columnText(3));
    plan.push_back('\n');
  }
  return plan;
}

}  // namespace quillmere::store
