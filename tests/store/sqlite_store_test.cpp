// SqliteStore specifics: the query plans its indexes give, the schema
// version, durability against a killed process, and change delivery.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "platform/store/sqlite_query.h"
#include "platform/store/sqlite_rows.h"
#include "platform/store/sqlite_schema.h"
#include "test_support.h"

namespace quillmere::store::testing {
namespace {

using M = Value::Map;

void rawExec(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(SqliteQueryPlan, ServesEachShapeFromItsIndexWithoutSorting) {
  TempDir dir;
  auto store = openStore(dir);
  WriteBatch batch;
  for (int n = 0; n < 50; ++n) {
    batch.set(doc("ideas/i" + std::to_string(n)),
              M{{"isPublic", n % 2 == 0}, {"createdAt", ts(n)}, {"status", "open"}, {"votes", n}});
  }
  store->commit(batch);
  const char* queries[] = {
      R"({"collection":"ideas","where":[["isPublic","==",true]],"orderBy":[["createdAt","desc"]],"limit":25})",
      R"({"collection":"ideas","where":[["status","==","open"]]})",
      R"({"collection":"ideas","where":[["votes",">",3]],"orderBy":[["votes","desc"]]})",
      R"({"collection":"ideas","orderBy":[["status","desc"],["votes","asc"]]})",
      R"({"collection":"ideas","where":[["isPublic","==",true]],"orderBy":[["votes"]],"startAfter":["i4",4]})",
  };
  for (const char* json : queries) {
    std::string plan = store->explainQuery(parseQueryJson(json));
    EXPECT_NE(plan.find("USING INDEX qm_idx("), std::string::npos) << json << "\n" << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << json << "\n" << plan;
  }
}

// A list value in most documents (a domain) is checked per document while the
// index is read in the query's order, stopping at the limit; a rare one (an
// account's ideas) is read from its entries. Starting from the entries of a
// common value fetched and sorted every match to keep a page of them.
TEST(SqliteQueryPlan, ListFiltersStartFromTheRarerSide) {
  TempDir dir;
  auto store = openStore(dir);
  commitListFixture(*store);
  for (const ListFilterCase& c : listFilterCases()) {
    Query query = parseQueryJson(c.query);
    EXPECT_EQ(idsOf(store->query(query)), c.ids) << c.query;
    std::string plan = store->explainQuery(query);
    const char* start = c.common ? "SEARCH d USING INDEX qm_idx(" : "SEARCH a USING PRIMARY KEY";
    EXPECT_EQ(plan.rfind(start, 0), 0u) << c.query << "\n" << plan;
    // Only the rare value's few matches are sorted.
    EXPECT_EQ(plan.find("TEMP B-TREE") != std::string::npos, !c.common) << c.query << "\n" << plan;
  }
}

// The query indexes in the file, by name.
std::set<std::string> queryIndexes(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::set<std::string> names;
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'qm_idx(%'",
      [](void* out, int, char** values, char**) {
        static_cast<std::set<std::string>*>(out)->insert(values[0]);
        return 0;
      },
      &names, nullptr);
  sqlite3_close(db);
  return names;
}

TEST(SqliteQueryIndexes, ClientQueriesBuildOnlyAllowedShapesWithinTheCaps) {
  TempDir dir;
  SqliteStoreOptions options;
  options.client_indexes = {
      .fields = {"status", "createdAt", "votes", "a", "b"}, .max_fields = 3, .max_indexes = 3};
  auto store = openStore(dir, options);
  WriteBatch batch;
  for (int n = 0; n < 20; ++n) {
    batch.set(doc("ideas/i" + std::to_string(n)), M{{"status", n % 2 ? "open" : "closed"},
                                                    {"createdAt", ts(n)},
                                                    {"votes", n},
                                                    {"secret", n % 3},
                                                    {"a", 1},
                                                    {"b", 2}});
  }
  store->commit(batch);
  auto file = dir.path() / "store.db";
  // Indexes are built off the request path; each check waits for them.
  auto client = [&](const char* json) {
    ClientQueryScope scope;
    auto ids = idsOf(store->query(parseQueryJson(json)));
    store->waitForIndexBuilds();
    return ids;
  };

  // An unlisted field or too many fields: answered in full, without an index.
  auto by_secret = client(
      R"({"collection":"ideas","where":[["secret","==",0]],"orderBy":[["createdAt","desc"]],"limit":2})");
  EXPECT_EQ(by_secret, (std::vector<std::string>{"i18", "i15"}));
  client(
      R"({"collection":"ideas","where":[["status","==","open"],["a","==",1],["b","==",2]],"orderBy":[["createdAt"]]})");
  EXPECT_TRUE(queryIndexes(file).empty());

  // Listed fields build their index.
  client(
      R"({"collection":"ideas","where":[["status","==","open"]],"orderBy":[["createdAt","desc"]]})");
  EXPECT_EQ(queryIndexes(file).size(), 1u);

  // The server's own queries are not limited, and they count toward the cap.
  store->query(parseQueryJson(R"({"collection":"ideas","where":[["secret","==",1]]})"));
  store->waitForIndexBuilds();
  client(R"({"collection":"ideas","where":[["votes","==",3]]})");
  EXPECT_EQ(queryIndexes(file).size(), 3u);
  // At the cap a new client shape gets no index but still its answer.
  EXPECT_EQ(
      client(
          R"({"collection":"ideas","where":[["status","==","closed"]],"orderBy":[["votes","desc"]],"limit":1})"),
      std::vector<std::string>{"i18"});
  EXPECT_EQ(queryIndexes(file).size(), 3u);
}

// A query's index is built on a thread of its own, which waits for the
// writer: the query that asked for it is answered meanwhile, without it.
// Here a commit's change sink holds the writer until the query has answered.
TEST(SqliteQueryIndexes, AQueryIsAnsweredWhileItsIndexWaitsForTheWriter) {
  TempDir dir;
  auto store = openStore(dir);
  WriteBatch seed;
  for (int n = 0; n < 30; ++n) {
    seed.set(doc("ideas/i" + std::to_string(n)),
             M{{"status", n % 3 ? "open" : "closed"}, {"createdAt", ts(n)}});
  }
  store->commit(seed);

  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool release = false;
  auto subscription = store->subscribe([&](const CommitResult&) {
    std::unique_lock lock(mutex);
    holding = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  });
  std::thread writer([&] {
    WriteBatch batch;
    batch.set(doc("ideas/late"), M{{"status", "closed"}, {"createdAt", ts(100)}});
    store->commit(batch);
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return holding; });
  }

  const Query query = parseQueryJson(
      R"({"collection":"ideas","where":[["status","==","closed"]],"orderBy":[["createdAt","desc"]],"limit":3})");
  // The sink runs after the commit, so the query sees it.
  const std::vector<std::string> expected{"late", "i27", "i24"};
  EXPECT_EQ(idsOf(store->query(query)), expected);
  EXPECT_TRUE(queryIndexes(dir.path() / "store.db").empty());

  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  writer.join();
  store->waitForIndexBuilds();
  EXPECT_EQ(queryIndexes(dir.path() / "store.db").size(), 1u);
  EXPECT_EQ(idsOf(store->query(query)), expected);
}

// A range walks only the index entries inside its values: 3000 documents
// whose keys lie beyond the range, in the same type, must not be visited.
// (Compiled with both value and type bounds on a side, SQLite took the type
// bound as the index range and walked to the end of the type.) Counted in
// SQLite virtual machine instructions through the progress handler.
TEST(SqliteQueryPlan, RangesWalkOnlyTheirValues) {
  TempDir dir;
  auto store = openStore(dir, {.synchronous = SqliteStoreOptions::Synchronous::kNormal});
  for (int part = 0; part < 6; ++part) {
    WriteBatch batch;
    for (int n = 0; n < 500; ++n) {
      int i = part * 500 + n;
      Value key = i % 2 ? Value("z" + std::to_string(i)) : Value(1000 + i);
      batch.set(doc("things/far" + std::to_string(i)), M{{"k", key}});
    }
    store->commit(batch);
  }
  WriteBatch near;
  for (int i = 1; i <= 5; ++i) {
    near.set(doc("things/text" + std::to_string(i)), M{{"k", "b" + std::to_string(i)}});
    near.set(doc("things/number" + std::to_string(i)), M{{"k", i}});
  }
  store->commit(near);

  struct Case {
    const char* query;
    std::size_t matches;
  };
  const Case cases[] = {
      // The street-number shape: a text prefix.
      {R"({"collection":"things","where":[["k",">=","b"],["k","<","b\uf8ff"]]})", 5},
      {R"({"collection":"things","where":[["k",">","a"],["k","<=","c"],["k",">=","b1"]]})", 5},
      {R"({"collection":"things","where":[["k",">=",1],["k","<=",5]]})", 5},
      // One side open: closed by the type's bound, which is tight here.
      {R"({"collection":"things","where":[["k","<",6]]})", 5},
      {R"({"collection":"things","where":[["k","<","c"]],"orderBy":[["k","desc"]]})", 5},
      {R"({"collection":"things","where":[["k",">=","b"]],"orderBy":[["k"]],"limit":5})", 5},
  };
  for (const Case& c : cases) {
    Query query = parseQueryJson(c.query);
    ASSERT_EQ(store->query(query).size(), c.matches) << c.query;  // also queues the index
    store->waitForIndexBuilds();
    auto reader = sqlite::openReader(dir.path() / "store.db", {});
    std::int64_t instructions = 0;
    sqlite3_progress_handler(
        reader.get(), 1,
        [](void* count) {
          ++*static_cast<std::int64_t*>(count);
          return 0;
        },
        &instructions);
    EXPECT_EQ(sqlite::queryRows(reader, sqlite::compileQuery(query)).size(), c.matches);
    EXPECT_LT(instructions, 1500) << c.query << "\n" << store->explainQuery(query);
  }
}

TEST(SqliteSchema, IsVersionedAndRefusesNewerFiles) {
  TempDir dir;
  openStore(dir).reset();
  auto file = dir.path() / "store.db";
  rawExec(file, "PRAGMA user_version = 2");
  EXPECT_EQ(errorCodeOf([&] { openStore(dir); }), "failed-precondition");
}

TEST(SqliteSchema, RefusesAFileThatIsNotADatabase) {
  TempDir dir;
  std::ofstream(dir.path() / "store.db") << std::string(4096, 'x');
  EXPECT_EQ(errorCodeOf([&] { openStore(dir); }), "internal");
}

// The child commits, reports the acknowledgement through a pipe and is then
// killed; the parent reopens the file and must find the commit.
TEST(SqliteDurability, AnAcknowledgedCommitSurvivesAKilledProcess) {
  for (auto synchronous :
       {SqliteStoreOptions::Synchronous::kFull, SqliteStoreOptions::Synchronous::kNormal}) {
    TempDir dir;
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      try {
        auto store = openStore(dir, {.synchronous = synchronous});
        WriteBatch batch;
        batch.set(doc("ideas/acknowledged"), M{{"v", 1}});
        store->commit(batch);
        char ok = 1;
        if (write(pipe_fds[1], &ok, 1) != 1) _exit(3);
        while (true) pause();  // killed here, without closing anything
      } catch (...) {
        _exit(2);
      }
    }
    close(pipe_fds[1]);
    char ack = 0;
    ASSERT_EQ(read(pipe_fds[0], &ack, 1), 1);
    close(pipe_fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(openStore(dir)->get(doc("ideas/acknowledged")));
  }
}

TEST(SqliteChanges, ReachSinksOnceEachInCommitOrder) {
  TempDir dir;
  auto store = openStore(dir, {.synchronous = SqliteStoreOptions::Synchronous::kNormal});
  std::mutex mutex;
  std::vector<std::uint64_t> sequences;
  std::vector<std::string> paths;
  ChangeSubscription subscription = store->subscribe([&](const CommitResult& result) {
    std::lock_guard lock(mutex);
    sequences.push_back(result.sequence);
    for (const auto& change : result.changes) paths.push_back(change.path.str());
  });
  auto work = [&](const std::string& prefix) {
    for (int n = 0; n < 50; ++n) {
      WriteBatch batch;
      batch.set(doc("ideas/" + prefix + std::to_string(n)), M{});
      store->commit(batch);
    }
  };
  std::thread first(work, "a"), second(work, "b");
  first.join();
  second.join();
  ASSERT_EQ(sequences.size(), 100u);
  for (std::size_t n = 0; n < sequences.size(); ++n) EXPECT_EQ(sequences[n], n + 1);
  EXPECT_EQ(paths.size(), 100u);

  subscription.reset();
  WriteBatch batch;
  batch.set(doc("ideas/after"), M{});
  store->commit(batch);
  EXPECT_EQ(sequences.size(), 100u);
}

TEST(SqliteChanges, SinksMayReadButNotWrite) {
  TempDir dir;
  auto store = openStore(dir, {.synchronous = SqliteStoreOptions::Synchronous::kNormal});
  std::string write_error;
  std::size_t seen = 0;
  auto subscription = store->subscribe([&](const CommitResult& result) {
    Query query{coll("ideas")};
    seen = store->query(query.orderBy("v")).size();
    write_error = errorCodeOf([&] {
      WriteBatch batch;
      batch.set(doc("ideas/from-sink"), M{});
      store->commit(batch);
    });
    (void)result;
  });
  WriteBatch batch;
  batch.set(doc("ideas/a"), M{{"v", 1}});
  store->commit(batch);
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(write_error, "failed-precondition");
}

TEST(SqliteChanges, ASubscriptionMayOutliveItsStore) {
  TempDir dir;
  auto store = openStore(dir);
  ChangeSubscription subscription = store->subscribe([](const CommitResult&) {});
  store.reset();
  subscription.reset();
}

}  // namespace
}  // namespace quillmere::store::testing
