#include "postgres_store.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "postgres_connection.h"
#include "postgres_query.h"
#include "postgres_rows.h"
#include "postgres_schema.h"
#include "store_error.h"

namespace quillmere::store {
namespace detail {
namespace {

using postgres::CompiledQuery;
using postgres::Conflict;
using postgres::Connection;
using postgres::StoredRow;

// A mutex that knows which thread holds it, so a thread can tell that it
// already holds it (and must not wait for it again).
class CommitMutex {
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

// Connections: handed out one per user, opened on demand, a few kept open
// when returned in a clean state.
class ConnectionPool {
 public:
  class Lease {
   public:
    Lease(ConnectionPool& pool, Connection connection)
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
    ConnectionPool* pool_;
    std::optional<Connection> connection_;
  };

  ConnectionPool(std::string conninfo, unsigned idle_limit)
      : conninfo_(std::move(conninfo)), idle_limit_(idle_limit) {}

  Lease acquire() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        Connection connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
      }
    }
    return Lease(*this, Connection::open(conninfo_));
  }

 private:
  void release(Connection connection) {
    if (!connection.reusable()) return;  // broken, or left inside a transaction
    std::lock_guard lock(mutex_);
    if (idle_.size() < idle_limit_) idle_.push_back(std::move(connection));
  }

  std::string conninfo_;
  unsigned idle_limit_;
  std::mutex mutex_;
  std::vector<Connection> idle_;
};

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
  for (const StoredRow& row : rows) documents.push_back(postgres::toDocument(parent, row));
  return documents;
}

[[noreturn]] void throwAborted(int attempts, const std::string& last) {
  throw StoreError(ErrorCode::kAborted, "transaction kept conflicting; gave up after " +
                                            std::to_string(attempts) + " attempts: " + last);
}

}  // namespace

struct PostgresStoreState {
  PostgresStoreState(std::string conninfo, const PostgresStoreOptions& options)
      : options(options), pool(std::move(conninfo), options.idle_connections) {
    auto connection = pool.acquire();
    postgres::ensureSchema(*connection);
    known_indexes = postgres::existingQueryIndexes(*connection);
  }

  PostgresStoreOptions options;
  ConnectionPool pool;

  CommitMutex commit_mutex;
  std::uint64_t sequence = 0;           // guarded by commit_mutex
  std::int64_t last_commit_micros = 0;  // guarded by commit_mutex

  std::mutex index_mutex;
  std::set<std::string> known_indexes;  // guarded by index_mutex

  std::shared_ptr<ChangeFeed> feed = std::make_shared<ChangeFeed>();

  int attempts() const { return std::max(1, options.max_transaction_attempts); }

  void checkMayWrite() const {
    if (commit_mutex.heldByThisThread() ||
        std::find(t_busy_stores.begin(), t_busy_stores.end(), this) != t_busy_stores.end()) {
      throw StoreError(ErrorCode::kFailedPrecondition,
                       "a transaction function or change sink cannot write to its own store");
    }
  }

  // Creates the query's index unless it is known to exist, on a connection
  // of its own (outside any transaction of the caller).
  void ensureIndex(const std::optional<postgres::IndexSpec>& index) {
    if (!index) return;
    {
      std::lock_guard lock(index_mutex);
      if (known_indexes.contains(index->name)) return;
    }
    auto connection = pool.acquire();
    postgres::createQueryIndex(*connection, *index);
    std::lock_guard lock(index_mutex);
    known_indexes.insert(index->name);
  }

  CompiledQuery prepareQuery(const Query& query) {
    validateQuery(query);
    CompiledQuery compiled = postgres::compileQuery(query);
    ensureIndex(compiled.index);
    return compiled;
  }

  // Commit times strictly increase, even if the clock steps back.
  Timestamp nextCommitTime() const {
    return Timestamp::fromMicros(std::max(Timestamp::now().micros(), last_commit_micros + 1));
  }

  // Applies the batch on `connection`, inside its open transaction, to the
  // current rows, locked until the transaction ends.
  static std::vector<DocumentChange> applyBatch(Connection& connection, const WriteBatch& batch,
                                                Timestamp commit_time) {
    std::map<std::string, std::size_t> position;
    std::vector<DocumentChange> touched;
    for (const Write& write : batch.writes()) {
      auto [it, inserted] = position.emplace(write.path.str(), touched.size());
      if (inserted) {
        std::optional<Document> current;
        if (auto row = postgres::readRow(connection, write.path, true)) {
          current = postgres::toDocument(write.path.parent(), *row);
        }
        touched.push_back({write.path, current, current});
      }
      DocumentChange& change = touched[it->second];
      change.after = applyWrite(write, change.after, commit_time);
    }
    std::vector<DocumentChange> changes;
    for (DocumentChange& change : touched) {
      if (!change.before && !change.after) continue;  // created and deleted in one batch
      postgres::writeDocument(connection, change.path, change.before, change.after);
      changes.push_back(std::move(change));
    }
    return changes;
  }

  // With the commit mutex held and a transaction open on `connection`:
  // applies the batch, commits, numbers the commit and hands it to the sinks.
  // Throws Conflict when PostgreSQL reports one (the transaction is then
  // over); on any exception the caller rolls back.
  CommitResult commitLocked(Connection& connection, const WriteBatch& batch) {
    Timestamp commit_time = nextCommitTime();
    std::vector<DocumentChange> changes = applyBatch(connection, batch, commit_time);
    connection.exec("COMMIT");
    last_commit_micros = commit_time.micros();
    CommitResult result{++sequence, commit_time, std::move(changes)};
    BusyScope busy(this);
    feed->deliver(result);
    return result;
  }
};

namespace {

// One attempt of a transaction: reads and, at the end, writes in one
// SERIALIZABLE transaction on one connection; writes buffered in the base
// class until then.
class PostgresTransaction final : public Transaction {
 public:
  PostgresTransaction(PostgresStoreState& state, Connection& connection)
      : state_(state), connection_(connection) {}

 protected:
  std::optional<Document> doGet(const DocumentPath& path) override {
    auto row = postgres::readRow(connection_, path);
    if (!row) return std::nullopt;
    return postgres::toDocument(path.parent(), *row);
  }

  std::vector<Document> doQuery(const Query& query) override {
    CompiledQuery compiled = state_.prepareQuery(query);
    return toDocuments(query.collection, postgres::queryRows(connection_, compiled));
  }

 private:
  PostgresStoreState& state_;
  Connection& connection_;
};

}  // namespace
}  // namespace detail

PostgresStore::PostgresStore(std::string conninfo, PostgresStoreOptions options)
    : state_(std::make_unique<detail::PostgresStoreState>(std::move(conninfo), options)) {}

PostgresStore::~PostgresStore() = default;

std::optional<Document> PostgresStore::get(const DocumentPath& path) {
  auto connection = state_->pool.acquire();
  auto row = postgres::readRow(*connection, path);
  if (!row) return std::nullopt;
  return postgres::toDocument(path.parent(), *row);
}

std::vector<Document> PostgresStore::query(const Query& query) {
  auto compiled = state_->prepareQuery(query);
  auto connection = state_->pool.acquire();
  return detail::toDocuments(query.collection, postgres::queryRows(*connection, compiled));
}

CommitResult PostgresStore::commit(const WriteBatch& batch) {
  state_->checkMayWrite();
  if (batch.empty()) return {};
  std::lock_guard lock(state_->commit_mutex);
  std::string last_conflict;
  for (int attempt = 1; attempt <= state_->attempts(); ++attempt) {
    auto connection = state_->pool.acquire();
    try {
      connection->exec("BEGIN");
      return state_->commitLocked(*connection, batch);
    } catch (const postgres::Conflict& conflict) {
      connection->execQuietly("ROLLBACK");
      last_conflict = conflict.message;
    } catch (...) {
      connection->execQuietly("ROLLBACK");
      throw;
    }
  }
  detail::throwAborted(state_->attempts(), last_conflict);
}

CommitResult PostgresStore::runTransaction(const TransactionFunction& fn) {
  state_->checkMayWrite();
  std::string last_conflict;
  for (int attempt = 1; attempt <= state_->attempts(); ++attempt) {
    // After a conflict, hold the commit mutex from the first read to the commit.
    std::unique_lock<detail::CommitMutex> lock(state_->commit_mutex, std::defer_lock);
    if (attempt > 1) lock.lock();

    auto connection = state_->pool.acquire();
    try {
      connection->exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
      detail::PostgresTransaction transaction(*state_, *connection);
      {
        detail::BusyScope busy(state_.get());
        fn(transaction);
      }
      if (transaction.writes().empty()) {
        connection->exec("COMMIT");
        return {};
      }
      if (!lock.owns_lock()) lock.lock();
      return state_->commitLocked(*connection, transaction.writes());
    } catch (const postgres::Conflict& conflict) {
      connection->execQuietly("ROLLBACK");
      last_conflict = conflict.message;
    } catch (...) {
      connection->execQuietly("ROLLBACK");
      throw;
    }
  }
  detail::throwAborted(state_->attempts(), last_conflict);
}

ChangeSubscription PostgresStore::subscribe(ChangeSink sink) {
  return state_->feed->subscribe(std::move(sink));
}

std::string PostgresStore::explainQuery(const Query& query) {
  auto compiled = state_->prepareQuery(query);
  auto connection = state_->pool.acquire();
  postgres::Result result = connection->exec("EXPLAIN " + compiled.sql, compiled.params);
  std::string plan;
  for (int row = 0; row < result.rows(); ++row) {
    plan += result.text(row, 0);
    plan += '\n';
  }
  return plan;
}

}  // namespace quillmere::store
