// The PostgreSQL store against a real server: qm_key in SQL gives exactly the
// bytes of sortKey, data reads back as written, batches are atomic,
// transactions retry and never lose increments, the typical feed query uses
// its index, and failures map to the store's error codes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/store/postgres_connection.h"
#include "platform/store/postgres_query.h"
#include "platform/store/postgres_rows.h"
#include "platform/store/postgres_schema.h"
#include "platform/store/sort_key.h"
#include "platform/store/value_json.h"
#include "postgres_test_support.h"
#include "test_support.h"
#include "value_samples.h"

namespace quillmere::store::testing {
namespace {

using L = Value::List;
using M = Value::Map;

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

class PostgresStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QM_REQUIRE_POSTGRES(server);
    schema_.emplace(server);
    store_ = std::make_unique<PostgresStore>(schema_->conninfo());
  }

  // A direct connection to the test's schema.
  postgres::Connection connect() { return postgres::Connection::open(schema_->conninfo()); }

  CommitResult set(std::string_view path, M data) {
    WriteBatch batch;
    batch.set(doc(path), std::move(data));
    return store_->commit(batch);
  }

  std::optional<PostgresSchema> schema_;
  std::unique_ptr<PostgresStore> store_;
};

// The hex of qm_key(data, field) in SQL, or "NULL".
std::string sqlKey(postgres::Connection& connection, const std::string& data_json,
                   const std::string& field) {
  postgres::Result result =
      connection.exec("SELECT encode(qm_key($1::jsonb, $2), 'hex')", {data_json, field});
  return result.isNull(0, 0) ? "NULL" : std::string(result.text(0, 0));
}

// An index over equality-filtered keys comes with statistics over the
// collection and those keys together, so that PostgreSQL does not take a key
// found in one collection as rare among all documents (it then sorted
// thousands of users it expected to be a few dozen).
TEST_F(PostgresStoreTest, QueryIndexesComeWithStatisticsOverTheirKeys) {
  commitListFixture(*store_);
  store_->query(parseQueryJson(
      R"({"collection":"ideas","where":[["stage","==","a"]],"orderBy":[["createdAt"]],"limit":2})"));
  store_->waitForIndexBuilds();
  auto connection = connect();
  postgres::Result result = connection.exec(
      "SELECT count(*) FROM pg_statistic_ext WHERE stxnamespace = current_schema()::regnamespace "
      "AND stxname LIKE 'qm\\_stat\\_%'");
  EXPECT_EQ(result.integer(0, 0), 1);
}

// Common and rare list values, queried in their different forms, give the
// same pages as on SQLite. A common value is checked per document (a SubPlan
// probing its entry) while the index is read in the query's order, with no
// sort; PostgreSQL's planner, left to choose, joined every match of the other
// filters with every entry of the value and sorted them. A rare value is
// joined, and so is a common one ordered by the id alone: its entries come in
// id order.
TEST_F(PostgresStoreTest, ListFiltersOfCommonAndRareValues) {
  commitListFixture(*store_);
  std::vector<std::pair<ListFilterCase, bool>> cases;  // (case, checked per document)
  for (const ListFilterCase& c : listFilterCases()) cases.emplace_back(c, c.common);
  cases.push_back(
      {{R"({"collection":"ideas","where":[["stage","==","b"],["tags","array-contains","common"]],"orderBy":[["__name__","desc"]],"limit":2,"startAfter":["i99"]})",
        {"i97", "i95"},
        true},
       false});
  for (const auto& [c, per_document] : cases) {
    Query query = parseQueryJson(c.query);
    EXPECT_EQ(idsOf(store_->query(query)), c.ids) << c.query;
    store_->waitForIndexBuilds();
    std::string plan = store_->explainQuery(query);
    EXPECT_EQ(plan.find("SubPlan") != std::string::npos, per_document) << c.query << "\n" << plan;
    if (per_document) {
      EXPECT_NE(plan.find("using qm_idx_"), std::string::npos) << c.query << "\n" << plan;
      EXPECT_EQ(plan.find("Sort"), std::string::npos) << c.query << "\n" << plan;
    }
  }
}

TEST_F(PostgresStoreTest, SqlKeyEqualsSortKeyForEverySampleValue) {
  auto samples = storableSamples(20240611, 600);

  auto connection = connect();
  for (const Value& value : samples) {
    std::string data = postgres::encodeStorageJson(Value(M{{"v", value}}));
    EXPECT_EQ(sqlKey(connection, data, "v"), hex(sortKey(value))) << encodeJson(value);
  }
}

TEST_F(PostgresStoreTest, SqlKeyFollowsOnlyMapSteps) {
  struct Case {
    const char* data;
    const char* field;
    std::optional<Value> expected;  // nullopt: NULL
  };
  const Case cases[] = {
      {R"({"a":{"b":1}})", "a.b", 1},
      {R"({"a":{"b":1}})", "a", M{{"b", 1}}},
      {R"({"a":null})", "a", Value()},
      {R"({"a":[1,2]})", "a.0", std::nullopt},
      {R"([1,2])", "0", std::nullopt},
      {R"("a")", "a", std::nullopt},
      {R"({"a":"x"})", "a.b", std::nullopt},
      {R"({"a":{"b":"x"}})", "a.b", "x"},
      {R"({"a":1})", "a.b", std::nullopt},
      {R"({"a":null})", "a.b", std::nullopt},
      {R"({"b":1})", "a", std::nullopt},
      {R"({"a":{"$ts":[1,2]}})", "a", ts(1, 2)},
      {R"({"a":{"$$ts":[1,2]}})", "a", M{{"$ts", L{1, 2}}}},
      {R"({"a":{"$$b":1,"$$":2,"c":3,"bb":4}})", "a", M{{"$b", 1}, {"$", 2}, {"c", 3}, {"bb", 4}}},
  };
  auto connection = connect();
  for (const Case& c : cases) {
    EXPECT_EQ(sqlKey(connection, c.data, c.field), c.expected ? hex(sortKey(*c.expected)) : "NULL")
        << c.data << " " << c.field;
  }
}

TEST_F(PostgresStoreTest, DataReadsBackAsWritten) {
  auto samples = storableSamples(0, 0);  // the ordered samples only
  // -0.0 reads back as 0.0 (jsonb has no negative zero).
  std::erase_if(samples, [](const Value& value) {
    return value.type() == Value::Type::kDouble && value.real() == 0 && std::signbit(value.real());
  });
  WriteBatch batch;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    batch.set(doc("samples/s" + std::to_string(i)), M{{"v", samples[i]}, {"$k", 1}});
  }
  store_->commit(batch);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    auto document = store_->get(doc("samples/s" + std::to_string(i)));
    ASSERT_TRUE(document);
    EXPECT_EQ(encodeJson(document->data), encodeJson(Value(M{{"v", samples[i]}, {"$k", 1}})));
  }
}

TEST_F(PostgresStoreTest, ReportsWriteFailures) {
  set("ideas/a", M{});
  EXPECT_EQ(errorCodeOf([&] {
              WriteBatch batch;
              batch.update(doc("ideas/missing"), {{"x", 1}});
              store_->commit(batch);
            }),
            "not-found");
  EXPECT_EQ(errorCodeOf([&] {
              WriteBatch batch;
              batch.create(doc("ideas/a"), M{});
              store_->commit(batch);
            }),
            "failed-precondition");
  EXPECT_EQ(errorCodeOf([&] {
              set("ideas/b", M{{"x", std::string("a\0b", 3)}});
            }),
            "invalid-argument");
  EXPECT_EQ(errorCodeOf([&] { set("ideas/b", M{{"x", std::nan("")}}); }), "invalid-argument");
  EXPECT_EQ(errorCodeOf([&] {
              set("ideas/b", M{{"x", std::string(1 << 20, 'x')}});
            }),
            "invalid-argument");
  EXPECT_FALSE(store_->get(doc("ideas/b")));
}

TEST_F(PostgresStoreTest, AFailingWriteLeavesNothingOfItsBatch) {
  set("ideas/existing", M{{"v", 1}});
  WriteBatch batch;
  batch.set(doc("ideas/new"), M{{"v", 1}, {"tags", L{"t"}}});
  batch.update(doc("ideas/existing"), {{"v", 2}});
  batch.update(doc("ideas/missing"), {{"v", 1}});
  EXPECT_EQ(errorCodeOf([&] { store_->commit(batch); }), "not-found");
  EXPECT_FALSE(store_->get(doc("ideas/new")));
  EXPECT_EQ(store_->get(doc("ideas/existing"))->data, Value(M{{"v", 1}}));
  Query query{coll("ideas")};
  EXPECT_TRUE(store_->query(query.where("tags", FilterOp::kArrayContains, "t")).empty());
  // The next commit is numbered as if the failed one never happened.
  EXPECT_EQ(set("ideas/other", M{}).sequence, 2u);
}

// Statements sent together (a commit's writes, its change log append and its
// COMMIT): a failure part way is reported as exec reports it, nothing after it
// runs, and the connection is left ready to roll back and be used again;
// prepared statements run by name from their second use on, also within one
// round, and one whose preparation failed is prepared again next time.
TEST_F(PostgresStoreTest, StatementsSentTogetherStopAtTheFirstFailure) {
  postgres::Connection connection = connect();
  connection.exec("CREATE TABLE t (k bigint PRIMARY KEY)");
  struct Case {
    const char* name;
    postgres::Statement failing;
    std::string error;  // "conflict" or the store's error code
  };
  const Case cases[] = {
      {"unique violation", {"INSERT INTO t VALUES (1)"}, "conflict"},
      {"unique violation, prepared",
       {"INSERT INTO t VALUES ($1)", {std::int64_t{1}}, true},
       "conflict"},
      {"bad statement", {"SELECT * FROM no_such_table"}, "internal"},
      {"bad statement, prepared", {"SELECT * FROM no_such_table", {}, true}, "internal"},
      {"division by zero", {"SELECT 1 / (k - k) FROM t"}, "internal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection.exec("DELETE FROM t");
    std::string error;
    try {
      connection.execAll({{"BEGIN"},
                          {"INSERT INTO t VALUES ($1)", {std::int64_t{1}}, true},
                          c.failing,
                          {"INSERT INTO t VALUES (2)"},
                          {"COMMIT"}});
    } catch (const postgres::Conflict&) {
      error = "conflict";
    } catch (const StoreError& failure) {
      error = errorCodeName(failure.code());
    }
    EXPECT_EQ(error, c.error);
    connection.execQuietly("ROLLBACK");
    EXPECT_TRUE(connection.reusable());
    EXPECT_EQ(connection.exec("SELECT count(*) FROM t").integer(0, 0), 0);
  }
  connection.exec("CREATE TABLE no_such_table (x integer)");
  connection.exec(postgres::Statement{"SELECT * FROM no_such_table", {}, true});
  // Without a failure every statement runs, in order, one result each.
  const postgres::Statement doubled{"SELECT k * $1 FROM t", {std::int64_t{2}}, true};
  auto results = connection.execAll({{"INSERT INTO t VALUES (7)"},
                                     doubled,
                                     {"UPDATE t SET k = k + $1 RETURNING k", {std::int64_t{1}}},
                                     doubled});
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[1].integer(0, 0), 14);
  EXPECT_EQ(results[2].integer(0, 0), 8);
  EXPECT_EQ(results[3].integer(0, 0), 16);
  EXPECT_EQ(connection.exec(doubled).integer(0, 0), 16);
  EXPECT_TRUE(connection.reusable());
}

TEST_F(PostgresStoreTest, ConcurrentTransactionalIncrementsAreNeverLost) {
  constexpr int kPerThread = 40;
  set("counters/c", M{{"n", 0}});
  auto work = [&] {
    for (int i = 0; i < kPerThread; ++i) {
      store_->runTransaction([](Transaction& transaction) {
        auto counter = transaction.get(doc("counters/c"));
        transaction.update(doc("counters/c"), {{"n", counter->data.find("n")->integer() + 1}});
      });
    }
  };
  std::thread first(work), second(work);
  first.join();
  second.join();
  EXPECT_EQ(*store_->get(doc("counters/c"))->data.find("n"), Value(2 * kPerThread));
}

TEST_F(PostgresStoreTest, TransactionRunsAgainWhenADocumentItReadChanged) {
  set("counters/c", M{{"n", 1}});
  int calls = 0;
  store_->runTransaction([&](Transaction& transaction) {
    auto counter = transaction.get(doc("counters/c"));
    if (++calls == 1) std::thread([&] { set("counters/c", M{{"n", 10}}); }).join();
    transaction.update(doc("counters/c"), {{"n", counter->data.find("n")->integer() + 1}});
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(*store_->get(doc("counters/c"))->data.find("n"), Value(11));
}

TEST_F(PostgresStoreTest, TransactionGivesUpWithAbortedAfterItsAttempts) {
  store_ = std::make_unique<PostgresStore>(schema_->conninfo(),
                                           PostgresStoreOptions{.max_transaction_attempts = 1});
  set("counters/c", M{{"n", 1}});
  EXPECT_EQ(errorCodeOf([&] {
              store_->runTransaction([&](Transaction& transaction) {
                transaction.get(doc("counters/c"));
                std::thread([&] { set("counters/c", M{{"n", 10}}); }).join();
                transaction.set(doc("counters/c"), M{{"n", 2}});
              });
            }),
            "aborted");
  EXPECT_EQ(*store_->get(doc("counters/c"))->data.find("n"), Value(10));
}

TEST_F(PostgresStoreTest, RefusesWritesToItsOwnStoreFromInside) {
  EXPECT_EQ(
      errorCodeOf([&] { store_->runTransaction([&](Transaction&) { set("counters/x", M{}); }); }),
      "failed-precondition");
  std::string from_sink;
  auto subscription = store_->subscribe(
      [&](const CommitResult&) { from_sink = errorCodeOf([&] { set("counters/y", M{}); }); });
  set("counters/z", M{});
  EXPECT_EQ(from_sink, "failed-precondition");
}

TEST_F(PostgresStoreTest, SinksSeeEveryCommitInCommitOrder) {
  std::vector<std::uint64_t> sequences;
  std::vector<Timestamp> times;
  auto subscription = store_->subscribe([&](const CommitResult& result) {
    sequences.push_back(result.sequence);
    times.push_back(result.commit_time);
  });
  auto work = [&](const char* prefix) {
    for (int i = 0; i < 20; ++i) set(std::string("ideas/") + prefix + std::to_string(i), M{});
  };
  std::thread first(work, "a"), second(work, "b");
  first.join();
  second.join();
  ASSERT_EQ(sequences.size(), 40u);
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    EXPECT_EQ(sequences[i], i + 1);
    if (i > 0) {
      EXPECT_LT(times[i - 1], times[i]);
    }
  }
}

TEST_F(PostgresStoreTest, TheTypicalFeedQueryUsesItsIndex) {
  const char* statuses[] = {"open", "closed", "draft", "archived"};
  for (int part = 0; part < 4; ++part) {
    WriteBatch batch;
    for (int n = 0; n < 500; ++n) {
      int i = part * 500 + n;
      batch.set(doc("ideas/i" + std::to_string(i)),
                M{{"status", statuses[i % 4]}, {"createdAt", ts(1000 + i)}, {"votes", i % 7}});
    }
    store_->commit(batch);
  }
  Query query{coll("ideas")};
  query.where("status", FilterOp::kEqual, "open")
      .orderBy("createdAt", Direction::kDescending)
      .limitTo(25);
  std::string plan = store_->explainQuery(query);
  EXPECT_NE(plan.find("Index Scan Backward using qm_idx_"), std::string::npos) << plan;
  EXPECT_EQ(plan.find("Seq Scan"), std::string::npos) << plan;
  EXPECT_EQ(plan.find("Sort"), std::string::npos) << plan;

  auto ids = idsOf(store_->query(query));
  ASSERT_EQ(ids.size(), 25u);
  EXPECT_EQ(ids.front(), "i1996");
  EXPECT_EQ(ids.back(), "i1900");
}

TEST_F(PostgresStoreTest, ClientQueriesBuildIndexesOnlyOverAllowedFields) {
  PostgresStoreOptions options;
  options.client_indexes.fields = {"status", "createdAt"};
  store_ = std::make_unique<PostgresStore>(schema_->conninfo(), options);
  for (int n = 0; n < 6; ++n) {
    set("ideas/i" + std::to_string(n),
        M{{"status", n % 2 ? "open" : "closed"}, {"createdAt", ts(n)}, {"secret", n % 3}});
  }
  auto connection = connect();
  {
    ClientQueryScope client;
    auto found = store_->query(parseQueryJson(
        R"({"collection":"ideas","where":[["secret","==",0]],"orderBy":[["createdAt","desc"]]})"));
    EXPECT_EQ(idsOf(found), (std::vector<std::string>{"i3", "i0"}));
    store_->waitForIndexBuilds();
    EXPECT_TRUE(postgres::existingQueryIndexes(connection).empty());
    store_->query(parseQueryJson(
        R"({"collection":"ideas","where":[["status","==","open"]],"orderBy":[["createdAt","desc"]]})"));
  }
  store_->waitForIndexBuilds();
  EXPECT_EQ(postgres::existingQueryIndexes(connection).size(), 1u);
}

// A database made by an earlier version gets the current key function, and
// its indexes keep working.
TEST_F(PostgresStoreTest, AnOlderSchemaIsBroughtUpToDate) {
  set("ideas/a", M{{"status", "open"}});
  const char* query = R"({"collection":"ideas","where":[["status","==","open"]]})";
  ASSERT_EQ(store_->query(parseQueryJson(query)).size(), 1u);
  store_.reset();
  connect().exec(
      "UPDATE qm_schema SET version = 2; "
      "CREATE OR REPLACE FUNCTION qm_key(data jsonb, field text) RETURNS bytea "
      "LANGUAGE sql IMMUTABLE AS 'SELECT NULL::bytea'");
  store_ = std::make_unique<PostgresStore>(schema_->conninfo());
  auto connection = connect();
  EXPECT_EQ(connection.exec("SELECT max(version) FROM qm_schema").integer(0, 0),
            postgres::kSchemaVersion);
  EXPECT_EQ(sqlKey(connection, R"({"status":"open"})", "status"), hex(sortKey("open")));
  set("ideas/b", M{{"status", "open"}});
  EXPECT_EQ(store_->query(parseQueryJson(query)).size(), 2u);
}

// Query indexes are built with CREATE INDEX CONCURRENTLY on a connection of
// their own. In these tests another session's open transaction on documents,
// as a long-running one would, holds the build in its wait for older
// transactions; the builds are told apart by a field only their test uses.
class PostgresIndexBuildTest : public PostgresStoreTest {
 protected:
  void SetUp() override {
    PostgresStoreTest::SetUp();
    if (IsSkipped()) return;
    for (int n = 0; n < 20; ++n) {
      set("ideas/i" + std::to_string(n),
          M{{field(), n % 3 ? "open" : "closed"}, {"createdAt", ts(n)}});
    }
  }

  void TearDown() override {
    if (blocker_) blocker_->execQuietly("ROLLBACK");
  }

  // A field name only this test's queries use, so that its build is found
  // among those of tests running at the same time.
  std::string field() const {
    return std::string("f") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  Query closedQuery() {
    return parseQueryJson(R"({"collection":"ideas","where":[[")" + field() +
                          R"(","==","closed"]],"orderBy":[["createdAt","desc"]],"limit":3})");
  }

  void holdBuilds() {
    blocker_.emplace(connect());
    blocker_->exec("BEGIN");
    blocker_->exec("LOCK TABLE documents IN ROW EXCLUSIVE MODE");
  }

  void releaseBuilds() {
    blocker_->exec("ROLLBACK");
    blocker_.reset();
  }

  // The process id of this test's waiting build, once it waits (0 if it never
  // does within a minute).
  int waitingBuild(postgres::Connection& observer) {
    for (int tries = 0; tries < 3000; ++tries) {
      postgres::Result result = observer.exec(
          "SELECT pid FROM pg_stat_activity WHERE state = 'active' AND wait_event_type = 'Lock' "
          "AND query LIKE 'CREATE INDEX CONCURRENTLY%' AND query LIKE '%' || $1 || '%'",
          {field()});
      if (result.rows() > 0) return static_cast<int>(result.integer(0, 0));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  // Runs `work` on another thread; false if it is still running after a
  // minute (it then waits for the build: the blocker is ended so that it
  // can finish).
  template <typename Work>
  bool finishesWhileTheBuildWaits(Work work) {
    auto done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(std::chrono::minutes(1)) == std::future_status::ready) return true;
    releaseBuilds();
    return false;
  }

  std::optional<postgres::Connection> blocker_;
};

TEST_F(PostgresIndexBuildTest, WritesGoOnAndQueriesAnswerWhileTheIndexIsBuilt) {
  holdBuilds();
  std::vector<std::string> first;
  ASSERT_TRUE(finishesWhileTheBuildWaits([&] { first = idsOf(store_->query(closedQuery())); }))
      << "the query waited for its index";
  EXPECT_EQ(first, (std::vector<std::string>{"i18", "i15", "i12"}));

  auto observer = connect();
  int build = waitingBuild(observer);
  ASSERT_NE(build, 0) << "no concurrent index build started";
  ASSERT_TRUE(finishesWhileTheBuildWaits([&] {
    set("ideas/late", M{{field(), "closed"}, {"createdAt", ts(100)}});
  })) << "a write waited for the index build";
  // The build was still waiting when the write finished.
  EXPECT_EQ(waitingBuild(observer), build);
  EXPECT_EQ(idsOf(store_->query(closedQuery())), (std::vector<std::string>{"late", "i18", "i15"}));
  EXPECT_TRUE(postgres::existingQueryIndexes(observer).empty());

  releaseBuilds();
  store_->waitForIndexBuilds();
  EXPECT_EQ(postgres::existingQueryIndexes(observer).size(), 1u);
}

// The number of query indexes in the schema, valid or not.
std::int64_t queryIndexRelations(postgres::Connection& connection) {
  return connection
      .exec(
          "SELECT count(*) FROM pg_class WHERE relnamespace = current_schema()::regnamespace "
          "AND relkind = 'i' AND relname LIKE 'qm\\_idx\\_%'")
      .integer(0, 0);
}

// A build that fails leaves no invalid index behind, and the next query of
// its shape builds it again; an invalid index left by a server that died
// mid-build is dropped and built again.
TEST_F(PostgresIndexBuildTest, AFailedBuildIsDroppedAndBuiltAgainLater) {
  auto observer = connect();
  holdBuilds();
  store_->query(closedQuery());
  int build = waitingBuild(observer);
  ASSERT_NE(build, 0) << "no concurrent index build started";
  observer.exec("SELECT pg_cancel_backend($1::int)", {std::int64_t{build}});
  releaseBuilds();
  store_->waitForIndexBuilds();
  EXPECT_EQ(queryIndexRelations(observer), 0);

  EXPECT_EQ(idsOf(store_->query(closedQuery())), (std::vector<std::string>{"i18", "i15", "i12"}));
  store_->waitForIndexBuilds();
  EXPECT_EQ(postgres::existingQueryIndexes(observer).size(), 1u);

  // A build cut off in another session leaves its index invalid.
  store_.reset();
  std::string create_sql = postgres::compileQuery(closedQuery()).index->create_sql;
  observer.exec("DROP INDEX " + *postgres::existingQueryIndexes(observer).begin());
  holdBuilds();
  auto other = connect();
  auto cut = std::async(std::launch::async, [&] {
    try {
      other.exec(create_sql);
    } catch (...) {
      // Cancelled, as intended.
    }
  });
  build = waitingBuild(observer);
  ASSERT_NE(build, 0);
  observer.exec("SELECT pg_cancel_backend($1::int)", {std::int64_t{build}});
  cut.wait();
  releaseBuilds();
  ASSERT_EQ(queryIndexRelations(observer), 1);
  ASSERT_TRUE(postgres::existingQueryIndexes(observer).empty());

  store_ = std::make_unique<PostgresStore>(schema_->conninfo());
  store_->query(closedQuery());
  store_->waitForIndexBuilds();
  EXPECT_EQ(postgres::existingQueryIndexes(observer).size(), 1u);
  EXPECT_EQ(queryIndexRelations(observer), 1);
}

TEST_F(PostgresStoreTest, RefusesANewerSchema) {
  store_.reset();
  connect().exec("UPDATE qm_schema SET version = 99");
  EXPECT_EQ(errorCodeOf([&] { PostgresStore store(schema_->conninfo()); }), "failed-precondition");
}

TEST(PostgresStoreConnection, AnUnreachableServerIsUnavailable) {
  EXPECT_EQ(errorCodeOf([] { PostgresStore store("host=127.0.0.1 port=1 connect_timeout=5"); }),
            "unavailable");
}

}  // namespace
}  // namespace quillmere::store::testing
