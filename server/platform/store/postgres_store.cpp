#include "postgres_store.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <utility>

#include "change_log.h"
#include "change_log_tail.h"
#include "commit_flow.h"
#include "connection_pool.h"
#include "index_build_queue.h"
#include "index_policy.h"
#include "owned_mutex.h"
#include "postgres_connection.h"
#include "postgres_query.h"
#include "postgres_rows.h"
#include "postgres_schema.h"
#include "store_error.h"
#include "transaction_gate.h"
#include "value_json.h"

namespace quillmere::store {
namespace detail {
namespace {

using postgres::CompiledQuery;
using postgres::Conflict;
using postgres::Connection;
using postgres::StoredRow;
using sql::toDocuments;
using CommitMutex = sql::OwnedMutex;
using ConnectionPool = sql::ConnectionPool<Connection>;

// Names this store object's commits in the change log: the host's process
// id and random bits, so that two stores never share one.
std::string newOrigin() {
  std::random_device random;
  std::uniform_int_distribution<std::uint64_t> bits;
  char text[40];
  std::snprintf(text, sizeof text, "%d-%016llx", static_cast<int>(::getpid()),
                static_cast<unsigned long long>(bits(random)));
  return text;
}

// How long a commit waits for the change log to hand it to the sinks before
// it returns anyway (the tail is then reconnecting; sinks still get it).
constexpr auto kDeliveryWait = std::chrono::seconds(10);

[[noreturn]] void throwAborted(int attempts, const std::string& last) {
  throw StoreError(ErrorCode::kAborted, "transaction kept conflicting; gave up after " +
                                            std::to_string(attempts) + " attempts: " + last);
}

}  // namespace

struct PostgresStoreState {
  PostgresStoreState(std::string conninfo, const PostgresStoreOptions& options)
      : options(options),
        conninfo_copy(conninfo),
        pool([conninfo = std::move(conninfo)] { return Connection::open(conninfo); },
             options.idle_connections,
             // Broken, or left inside a transaction: not given out again.
             [](const Connection& connection) { return connection.reusable(); }) {
    auto connection = pool.acquire();
    postgres::ensureSchema(*connection);
    known_indexes = postgres::existingQueryIndexes(*connection);
    // Sinks hear of commits made from now on, by any process.
    std::int64_t start = postgres::lastPosition(*connection);
    tail = std::make_unique<postgres::ChangeLogTail>(
        conninfo_copy, origin, start, options.change_log,
        [this](postgres::LoggedCommit& commit) { return deliver(commit); },
        [this] { deliverMissed(); });
  }

  ~PostgresStoreState() { tail.reset(); }

  PostgresStoreOptions options;
  std::string conninfo_copy;
  ConnectionPool pool;
  std::string origin = newOrigin();

  CommitMutex commit_mutex;
  sql::CommitSequence commits;  // guarded by commit_mutex

  // This process's commits between their append to the change log and their
  // delivery by the tail, by commit time (unique among this store's commits,
  // and known before the commit's position is): their changes (so the tail
  // need not read them back) and, once delivered, the result the committer
  // returns.
  struct OwnCommit {
    std::vector<DocumentChange> changes;
    std::optional<CommitResult> delivered;
    bool abandoned = false;  // the committer stopped waiting
  };
  std::mutex own_mutex;
  std::condition_variable own_delivered;
  std::map<std::int64_t, OwnCommit> own;  // guarded by own_mutex; by commit micros
  std::uint64_t delivered_count = 0;      // tail thread only: numbers the results

  std::unique_ptr<postgres::ChangeLogTail> tail;
  sql::TransactionGate gate;

  std::mutex index_mutex;
  std::set<std::string> known_indexes;         // guarded by index_mutex
  std::optional<Connection> index_connection;  // the index build thread's
  // Declared after what its builds use, so that it stops first.
  IndexBuildQueue index_builds;

  std::shared_ptr<ChangeFeed> feed = std::make_shared<ChangeFeed>();

  int attempts() const { return std::max(1, options.max_transaction_attempts); }

  void checkMayWrite() const { sql::checkMayWrite(this, commit_mutex.heldByThisThread()); }

  // Queues the build of the query's index unless it is known to exist. The
  // query runs without it meanwhile: a build waits for every open
  // transaction, the caller's included, so it never runs on the caller's
  // thread.
  void ensureIndex(const std::optional<postgres::IndexSpec>& index) {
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

  // On the index build thread: builds on a connection of its own, outside
  // any transaction, and makes the index known once it is valid.
  void buildIndex(const postgres::IndexSpec& index) {
    if (!index_connection || !index_connection->reusable()) {
      index_connection.reset();
      index_connection.emplace(Connection::open(conninfo_copy));
    }
    postgres::buildQueryIndex(*index_connection, index);
    std::lock_guard lock(index_mutex);
    known_indexes.insert(index.name);
  }

  // Compiles `query` for running on `connection`, which first counts its
  // array filter's value where that decides the SQL's form.
  CompiledQuery prepareQuery(const Query& query, Connection& connection,
                             const FieldSelection* selection = nullptr) {
    validateQuery(query);
    sql::ArrayFilterForm form = sql::ArrayFilterForm::kJoin;
    if (auto count = postgres::arrayEntryCount(query)) {
      postgres::Result entries = connection.exec(count->sql, count->params);
      form = sql::arrayFilterForm(entries.integer(0, 0));
    }
    CompiledQuery compiled = postgres::compileQuery(query, form, selection);
    ensureIndex(compiled.index);
    return compiled;
  }

  // Runs `attempt(connection, number)` on a pooled connection until it
  // returns, at most attempts() times; a Conflict starts the next attempt,
  // and after any exception the connection's transaction is rolled back.
  // Throws StoreError(aborted) when every attempt conflicted.
  template <typename Attempt>
  std::int64_t attemptUntilDone(Attempt&& attempt) {
    std::string last_conflict;
    for (int number = 1; number <= attempts(); ++number) {
      auto connection = pool.acquire();
      try {
        return attempt(*connection, number);
      } catch (const Conflict& conflict) {
        connection->execQuietly("ROLLBACK");
        last_conflict = conflict.message;
      } catch (...) {
        connection->execQuietly("ROLLBACK");
        throw;
      }
    }
    throwAborted(attempts(), last_conflict);
  }

  // With the commit mutex held, and a transaction open on `connection`
  // unless `begin` asks to open one: applies the batch, appends it to the
  // change log and commits, in two round trips (the rows the batch touches
  // are read and locked in one; its writes, the append and the COMMIT are
  // sent together in the other, so the log's lock is held for no round trip).
  // Returns the commit's time in microseconds, which names it among this
  // store's commits (0 when it changed nothing). Throws Conflict when
  // PostgreSQL reports one (the transaction is then over); on any exception
  // the caller rolls back.
  std::int64_t commitLocked(Connection& connection, const WriteBatch& batch, bool begin) {
    std::vector<DocumentPath> paths;
    std::map<std::string, std::size_t> read_index;
    for (const Write& write : batch.writes()) {
      if (read_index.emplace(write.path.str(), paths.size()).second) paths.push_back(write.path);
    }
    std::vector<postgres::Statement> reads;
    if (begin) reads.push_back({"BEGIN", {}});
    const std::size_t first_read = reads.size();
    // The current rows are locked (FOR UPDATE) until the transaction ends.
    for (const DocumentPath& path : paths) reads.push_back(postgres::readRowStatement(path, true));
    std::vector<postgres::Result> rows = connection.execAll(reads);

    Timestamp commit_time = commits.nextCommitTime();
    std::vector<postgres::Statement> writes;
    std::vector<DocumentChange> changes = sql::applyBatch(
        batch, commit_time,
        [&](const DocumentPath& path) -> std::optional<Document> {
          auto row = postgres::rowFrom(rows[first_read + read_index.at(path.str())], path);
          if (!row) return std::nullopt;
          return postgres::toDocument(path.parent(), *row);
        },
        [&](const DocumentChange& change) {
          postgres::appendWriteStatements(writes, change.path, change.before, change.after);
        });
    if (changes.empty()) {
      connection.exec("COMMIT");
      return 0;
    }
    writes.push_back(postgres::appendStatement(origin, commit_time, changes));
    writes.push_back({"COMMIT", {}});
    // The time is used up even if this attempt fails: a commit that reached
    // the log although its answer was lost must not share it with a later one.
    commits.committed(commit_time);
    const std::int64_t key = commit_time.micros();
    {
      std::lock_guard lock(own_mutex);
      own[key].changes = std::move(changes);
    }
    try {
      connection.execAll(writes);
    } catch (...) {
      // Whether or not it committed, the tail reads the changes back if the
      // commit turns up in the log.
      std::lock_guard lock(own_mutex);
      own.erase(key);
      throw;
    }
    return key;
  }

  // After the commit mutex is released: waits until the tail has handed the
  // commit made at `key` (commitLocked) to the sinks, and returns it as they
  // saw it.
  CommitResult awaitDelivery(std::int64_t key) {
    if (key == 0) return {};
    tail->poke();
    std::unique_lock lock(own_mutex);
    auto& entry = own.at(key);
    if (!own_delivered.wait_for(lock, kDeliveryWait, [&] { return entry.delivered.has_value(); })) {
      spdlog::warn("store: commit at {} not yet read back from the change log", key);
      entry.abandoned = true;
      return {};
    }
    CommitResult result = std::move(*entry.delivered);
    own.erase(key);
    return result;
  }

  // On the tail's thread: numbers a commit from the log and hands it to the
  // sinks. False when it is one of ours whose changes are no longer held.
  bool deliver(postgres::LoggedCommit& logged) {
    bool ours = logged.origin == origin;
    if (ours) {
      std::lock_guard lock(own_mutex);
      auto found = own.find(logged.commit_time.micros());
      if (found == own.end()) {
        if (logged.changes.empty()) return false;
      } else {
        logged.changes = std::move(found->second.changes);
      }
    }
    CommitResult result{++delivered_count, logged.commit_time, std::move(logged.changes)};
    {
      sql::BusyScope busy(this);
      feed->deliver(result);
    }
    if (ours) {
      std::lock_guard lock(own_mutex);
      if (auto found = own.find(logged.commit_time.micros()); found != own.end()) {
        if (found->second.abandoned) {
          own.erase(found);
        } else {
          found->second.delivered = std::move(result);
        }
      }
      own_delivered.notify_all();
    }
    return true;
  }

  void deliverMissed() {
    CommitResult result;
    result.sequence = ++delivered_count;
    result.commit_time = Timestamp::now();
    result.missed = true;
    sql::BusyScope busy(this);
    feed->deliver(result);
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
    CompiledQuery compiled = state_.prepareQuery(query, connection_);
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
  auto connection = state_->pool.acquire();
  auto compiled = state_->prepareQuery(query, *connection);
  return detail::toDocuments(query.collection, postgres::queryRows(*connection, compiled));
}

std::vector<Document> PostgresStore::queryFields(const Query& query,
                                                 const FieldSelection& selection) {
  auto connection = state_->pool.acquire();
  auto compiled = state_->prepareQuery(query, *connection, &selection);
  return sql::toSelectedDocuments(
      query.collection, selection,
      postgres::querySelectedRows(*connection, compiled, selection.fields().size()));
}

ValueCounts PostgresStore::countValues(const Query& query,
                                       const std::vector<CountedField>& fields) {
  validateCounts(query, fields);
  auto [distinct, column_of] = countedReads(fields);
  FieldSelection selection(distinct);
  auto connection = state_->pool.acquire();
  auto compiled = state_->prepareQuery(query, *connection, &selection);
  // The matching documents' selected fields (JSON texts) as s.f0, s.f1, ...;
  // one grouping set per counted field, told apart by GROUPING(). The keys
  // are the canonical jsonb texts, so equal values group together.
  std::string columns = "id, created, updated";
  for (std::size_t i = 0; i < distinct.size(); ++i) columns += ", f" + std::to_string(i);
  std::string keys, sets, grouping;
  auto params = compiled.params;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string source = "s.f" + std::to_string(column_of[i]);
    std::string key = "k" + std::to_string(i);
    std::string expression = source;
    if (fields[i].key == CountKey::kListSize) {
      expression = "(CASE WHEN left(" + source + ", 1) = '[' THEN jsonb_array_length(" + source +
                   "::jsonb) ELSE 0 END)::text";
    } else if (fields[i].key == CountKey::kTimeRange) {
      // A timestamp ({"$ts": [seconds, nanoseconds]}) becomes 'r' and the
      // number of bounds at or before it (width_bucket over the bound
      // array, in microseconds); no JSON text begins with 'r'.
      std::string bounds = "{";
      for (const auto& bound : fields[i].bounds) {
        bounds += (bounds.size() > 1 ? "," : "") + std::to_string(bound.micros());
      }
      params.emplace_back(bounds + "}");
      // The seconds and nanoseconds are read off the canonical text
      // ('{"$ts": [S, N]}'), which costs less than parsing it as jsonb
      // again; numeric, since a distant timestamp's microseconds overflow
      // bigint.
      std::string seconds = "split_part(split_part(" + source + ", '[', 2), ',', 1)::numeric";
      std::string nanos = "rtrim(split_part(" + source + ", ', ', 2), ']}')::numeric";
      expression = "(CASE WHEN left(" + source + ", 6) = '{\"$ts\"' THEN 'r' || width_bucket(" +
                   seconds + " * 1000000 + div(" + nanos + ", 1000), $" +
                   std::to_string(params.size()) + "::numeric[]) ELSE " + source + " END)";
    }
    keys += ", " + expression + " AS " + key;
    sets += std::string(i ? ", " : "") + "(" + key + ")";
    grouping += std::string(i ? ", " : "") + key;
  }
  std::string sql = "SELECT GROUPING(" + grouping + "), " + grouping +
                    ", count(*), min(t.id) FROM (SELECT s.id" + keys + " FROM (" + compiled.sql +
                    ") AS s(" + columns + ")) AS t GROUP BY GROUPING SETS (" + sets + ")";
  // Room to sort and hash a whole collection's keys in memory: with the
  // default work_mem each grouping set spills to disk.
  connection->exec("BEGIN");
  std::optional<postgres::Result> answer;
  try {
    connection->exec("SET LOCAL work_mem = '64MB'");
    answer = connection->exec(sql, params);
    connection->exec("COMMIT");
  } catch (...) {
    connection->execQuietly("ROLLBACK");
    throw;
  }
  const auto& result = *answer;
  ValueCounts out(fields.size());
  const auto n = static_cast<int>(fields.size());
  for (int row = 0; row < result.rows(); ++row) {
    auto mask = result.integer(row, 0);
    int set = 0;
    while (set < n && (mask >> (n - 1 - set) & 1) != 0) ++set;
    if (set == n) throw StoreError(ErrorCode::kInternal, "value counts: a row of no grouping set");
    ValueCount entry;
    if (!result.isNull(row, 1 + set)) {
      auto text = result.text(row, 1 + set);
      auto key = fields[static_cast<std::size_t>(set)].key;
      if (key == CountKey::kListSize) {
        entry.value = Value(static_cast<std::int64_t>(std::stoll(std::string(text))));
      } else if (key == CountKey::kTimeRange && text.starts_with('r')) {
        entry.range = std::stoll(std::string(text.substr(1)));
      } else {
        entry.value = decodeJson(text);
      }
    }
    entry.count = result.integer(row, 1 + n);
    entry.first_id = std::string(result.text(row, 2 + n));
    out[static_cast<std::size_t>(set)].push_back(std::move(entry));
  }
  for (auto& counts : out) {
    std::sort(counts.begin(), counts.end(),
              [](const ValueCount& a, const ValueCount& b) { return a.first_id < b.first_id; });
  }
  return out;
}

CommitResult PostgresStore::commit(const WriteBatch& batch) {
  state_->checkMayWrite();
  if (batch.empty()) return {};
  std::int64_t commit_key = 0;
  {
    std::lock_guard lock(state_->commit_mutex);
    commit_key = state_->attemptUntilDone([&](postgres::Connection& connection, int) {
      return state_->commitLocked(connection, batch, true);
    });
  }
  return state_->awaitDelivery(commit_key);
}

CommitResult PostgresStore::runTransaction(const TransactionFunction& fn) {
  state_->checkMayWrite();
  std::int64_t commit_key =
      state_->attemptUntilDone([&](postgres::Connection& connection, int number) -> std::int64_t {
        // After a conflict, run alone among transactions (transaction_gate.h).
        sql::TransactionGate::Pass pass(state_->gate, number > 1);
        connection.exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
        detail::PostgresTransaction transaction(*state_, connection);
        {
          sql::BusyScope busy(state_.get());
          fn(transaction);
        }
        if (transaction.writes().empty()) {
          connection.exec("COMMIT");
          return 0;
        }
        std::lock_guard lock(state_->commit_mutex);
        return state_->commitLocked(connection, transaction.writes(), false);
      });
  return state_->awaitDelivery(commit_key);
}

ChangeSubscription PostgresStore::subscribe(ChangeSink sink) {
  return state_->feed->subscribe(std::move(sink));
}

void PostgresStore::dropChangeLogConnection() { state_->tail->dropConnection(); }

std::uint64_t PostgresStore::databaseBytes() {
  auto connection = state_->pool.acquire();
  postgres::Result result = connection->exec("SELECT pg_database_size(current_database())", {});
  return result.rows() == 1 ? std::stoull(std::string(result.text(0, 0))) : 0;
}

std::string PostgresStore::explainQuery(const Query& query) {
  auto connection = state_->pool.acquire();
  auto compiled = state_->prepareQuery(query, *connection);
  state_->index_builds.waitUntilIdle();
  postgres::Result result = connection->exec("EXPLAIN " + compiled.sql, compiled.params);
  std::string plan;
  for (int row = 0; row < result.rows(); ++row) {
    plan += result.text(row, 0);
    plan += '\n';
  }
  return plan;
}

void PostgresStore::waitForIndexBuilds() { state_->index_builds.waitUntilIdle(); }

}  // namespace quillmere::store
