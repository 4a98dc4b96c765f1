// Transactions: consistent reads, all-or-nothing writes, retries after
// conflicts (with concurrent threads and with another process holding the
// database), and refusal of nested writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "test_support.h"

namespace quillmere::store::testing {
namespace {

using M = Value::Map;

// Each test gets its own folder and a SQLite store opened there with normal synchronous mode; the
// store lives as long as the fixture.
class TransactionTest : public ::testing::Test {
 protected:
  void put(std::string_view path, M data) {
    WriteBatch batch;
    batch.set(doc(path), std::move(data));
    store_->commit(batch);
  }

  std::int64_t counter(std::string_view path) {
    // Reads the committed "n"; the document must exist and hold an integer there, or the
    // dereferences fail.
    return store_->get(doc(path))->data.find("n")->integer();
  }

  // Adds one to the counter at `path` in a transaction.
  CommitResult increment(std::string_view path) {
    // runTransaction may call the lambda more than once, and each call reads the latest committed
    // value again, so no increment is lost to a conflict.
    return store_->runTransaction([&](Transaction& transaction) {
      auto current = transaction.get(doc(path));
      transaction.update(doc(path), {{"n", current->data.find("n")->integer() + 1}});
    });
  }

  TempDir dir_;
  std::unique_ptr<SqliteStore> store_ =
      openStore(dir_, {.synchronous = SqliteStoreOptions::Synchronous::kNormal});
};

TEST_F(TransactionTest, CommitsItsWritesTogether) {
  put("counters/c", M{{"n", 1}});
  DocumentPath log = doc("logs/x");
  CommitResult result = store_->runTransaction([&](Transaction& transaction) {
    std::int64_t n = transaction.get(doc("counters/c"))->data.find("n")->integer();
    // A missing document reads as empty rather than failing, and all reads come before the first
    // write, as the store requires.
    EXPECT_FALSE(transaction.get(doc("counters/missing")));
    transaction.update(doc("counters/c"), {{"n", n + 1}});
    log = transaction.add(coll("logs"), M{{"from", n}});
  });
  EXPECT_EQ(counter("counters/c"), 2);
  EXPECT_EQ(store_->get(log)->data, Value(M{{"from", 1}}));
  // One change for the update and one for the added log document.
  EXPECT_EQ(result.changes.size(), 2u);
  EXPECT_GT(result.sequence, 0u);
}

TEST_F(TransactionTest, WithoutWritesCommitsNothing) {
  put("counters/c", M{{"n", 1}});
  // A body that only reads commits nothing: sequence stays 0 and no changes are reported.
  CommitResult result = store_->runTransaction([](Transaction& t) { t.get(doc("counters/c")); });
  EXPECT_EQ(result.sequence, 0u);
  EXPECT_TRUE(result.changes.empty());
}

TEST_F(TransactionTest, RefusesReadsAfterWrites) {
  put("counters/c", M{{"n", 1}});
  EXPECT_EQ(errorCodeOf([&] {
              store_->runTransaction([](Transaction& transaction) {
                transaction.set(doc("counters/d"), M{});
                // A read after a write is refused with invalid-argument, and the earlier set is
                // not committed either.
                transaction.get(doc("counters/c"));
              });
            }),
            "invalid-argument");
  EXPECT_FALSE(store_->get(doc("counters/d")));
}

TEST_F(TransactionTest, AnExceptionAbandonsTheTransaction) {
  EXPECT_THROW(store_->runTransaction([](Transaction& transaction) {
    transaction.set(doc("counters/d"), M{});
    // The exception leaves runTransaction unchanged, and the pending set is dropped.
    throw std::runtime_error("changed my mind");
  }),
               std::runtime_error);
  EXPECT_FALSE(store_->get(doc("counters/d")));
}

TEST_F(TransactionTest, ConcurrentIncrementsAreNeverLost) {
  put("counters/c", M{{"n", 0}});
  constexpr int kPerThread = 100;
  auto work = [&] {
    for (int n = 0; n < kPerThread; ++n) increment("counters/c");
  };
  // Two threads of 100 increments each; the total of 200 holds only if every conflicting attempt
  // runs again instead of overwriting the other's result.
  std::thread first(work), second(work);
  first.join();
  second.join();
  EXPECT_EQ(counter("counters/c"), 2 * kPerThread);
}

TEST_F(TransactionTest, RunsAgainWhenADocumentItReadChanged) {
  put("counters/c", M{{"n", 0}});
  int calls = 0;
  store_->runTransaction([&](Transaction& transaction) {
    std::int64_t n = transaction.get(doc("counters/c"))->data.find("n")->integer();
    // Only on the first call, another thread commits n = 10 after the read and is joined before
    // the write; the store then runs the body again, which reads 10 and writes 11.
    if (++calls == 1) std::thread([&] { put("counters/c", M{{"n", 10}}); }).join();
    transaction.update(doc("counters/c"), {{"n", n + 1}});
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(counter("counters/c"), 11);
}

TEST_F(TransactionTest, RunsAgainWhenAQueryItRanChanged) {
  put("tasks/a", M{{"open", true}});
  int calls = 0;
  store_->runTransaction([&](Transaction& transaction) {
    Query query{coll("tasks")};
    auto open = transaction.query(query.where("open", FilterOp::kEqual, true));
    // The first call counts one open task; the document added meanwhile makes the second call
    // count two.
    if (++calls == 1) std::thread([&] { put("tasks/b", M{{"open", true}}); }).join();
    transaction.set(doc("summaries/tasks"), M{{"open", static_cast<std::int64_t>(open.size())}});
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(store_->get(doc("summaries/tasks"))->data, Value(M{{"open", 2}}));
}

// A query read conflicts with a change of a document that entered or left
// its result, not with one that stayed outside it.
TEST_F(TransactionTest, AQueryConflictsOnlyWithChangesOfItsDocuments) {
  struct Case {
    const char* what;
    std::string_view path;
    M data;
    int calls;
  };
  // Documents that enter or leave the open-task result force a second call; a closed task changing
  // or another collection changing does not.
  const Case cases[] = {
      {"a document enters the result", "tasks/new", M{{"open", true}}, 2},
      {"a document leaves the result", "tasks/a", M{{"open", false}}, 2},
      {"a document outside the result changes", "tasks/closed", M{{"open", false}, {"x", 1}}, 1},
      {"another collection changes", "notes/a", M{{"open", true}}, 1},
  };
  for (const Case& c : cases) {
    // Reset on each pass, since earlier cases changed tasks/a; tasks/new stays open but is still
    // within the limit of 10.
    put("tasks/a", M{{"open", true}});
    put("tasks/closed", M{{"open", false}});
    int calls = 0;
    store_->runTransaction([&](Transaction& transaction) {
      Query query{coll("tasks")};
      transaction.query(query.where("open", FilterOp::kEqual, true).limitTo(10));
      // The thread captures c by reference, which is safe here only because it is joined before
      // the lambda returns.
      if (++calls == 1) std::thread([&] { put(c.path, c.data); }).join();
      transaction.set(doc("summaries/tasks"), M{});
    });
    EXPECT_EQ(calls, c.calls) << c.what;
  }
}

TEST_F(TransactionTest, UnrelatedWritesDoNotConflict) {
  put("counters/c", M{{"n", 0}});
  int calls = 0;
  store_->runTransaction([&](Transaction& transaction) {
    transaction.get(doc("counters/c"));
    // This write touches a document the transaction never read, so the body runs once.
    if (++calls == 1) std::thread([&] { put("counters/other", M{{"n", 5}}); }).join();
    transaction.update(doc("counters/c"), {{"n", 1}});
  });
  EXPECT_EQ(calls, 1);
}

TEST_F(TransactionTest, RefusesWritesToItsOwnStoreFromInside) {
  EXPECT_EQ(
      errorCodeOf([&] { store_->runTransaction([&](Transaction&) { put("counters/x", M{}); }); }),
      "failed-precondition");
  EXPECT_EQ(
      errorCodeOf([&] {
        store_->runTransaction([&](Transaction&) { store_->runTransaction([](Transaction&) {}); });
      }),
      "failed-precondition");
}

// Another process's commits are not among this process's recent commits:
// one that changed a document read makes the transaction run again.
TEST(TransactionAgainstAnotherProcess, RunsAgainAfterItsCommit) {
  TempDir dir;
  auto store = openStore(dir);
  WriteBatch batch;
  batch.set(doc("counters/c"), M{{"n", 0}});
  store->commit(batch);

  int calls = 0;
  store->runTransaction([&](Transaction& transaction) {
    std::int64_t n = transaction.get(doc("counters/c"))->data.find("n")->integer();
    if (++calls == 1) {
      sqlite3* other = nullptr;
      // A second sqlite3 connection writes the row directly, outside the store, so the conflict is
      // found from the file rather than from the store's record of its own commits; the row holds
      // the document's JSON under its parent and id.
      ASSERT_EQ(sqlite3_open((dir.path() / "store.db").c_str(), &other), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(other,
                             "UPDATE documents SET data = '{\"n\":10}' "
                             "WHERE parent = 'counters' AND id = 'c'",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(other);
    }
    transaction.update(doc("counters/c"), {{"n", n + 1}});
  });
  EXPECT_EQ(calls, 2);
  // The second call read 10 and wrote 11.
  EXPECT_EQ(store->get(doc("counters/c"))->data.find("n")->integer(), 11);
}

TEST(TransactionAgainstAnotherProcess, GivesUpWithAbortedWhileTheFileIsLocked) {
  TempDir dir;
  // Three attempts and no busy wait, so each attempt fails at once while another connection holds
  // the lock.
  auto store =
      openStore(dir, {.max_transaction_attempts = 3, .busy_timeout = std::chrono::milliseconds(0)});
  WriteBatch batch;
  batch.set(doc("counters/c"), M{{"n", 0}});
  store->commit(batch);

  // Another program holds the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "store.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock on the file until the ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  int calls = 0;
  EXPECT_EQ(errorCodeOf([&] {
              store->runTransaction([&](Transaction& transaction) {
                ++calls;
                transaction.get(doc("counters/c"));
                transaction.update(doc("counters/c"), {{"n", 1}});
              });
            }),
            "aborted");
  // The body ran once per allowed attempt before the store gave up with "aborted".
  EXPECT_EQ(calls, 3);
  // A plain commit under the same lock reports "unavailable", not "aborted".
  EXPECT_EQ(errorCodeOf([&] { store->commit(batch); }), "unavailable");
  EXPECT_TRUE(store->get(doc("counters/c")));  // reading goes on meanwhile

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Once the other connection rolls back and closes, the lock is gone and the commit goes through.
  EXPECT_NO_THROW(store->commit(batch));
}

}  // namespace
}  // namespace quillmere::store::testing
