// Several PostgreSQL stores on one database, as several server processes
// would have: every commit reaches the sinks of every store, once, in one
// order that is commit order; a reader whose connection drops goes on from its
// position; the log is trimmed once read, and a reader that fell behind the
// trimmed part is told so.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "platform/store/change_log.h"
#include "platform/store/postgres_connection.h"
#include "platform/store/postgres_rows.h"
#include "platform/store/store_error.h"
#include "platform/store/value_json.h"
#include "postgres_test_support.h"
#include "test_support.h"
#include "value_samples.h"

namespace quillmere::store::testing {
namespace {

using M = Value::Map;
using namespace std::chrono_literals;

// What one store's sinks heard, in order.
class Heard {
 public:
  explicit Heard(Store& store)
      : subscription_(store.subscribe([this](const CommitResult& result) {
          std::lock_guard lock(mutex_);
          results_.push_back(result);
          changed_.notify_all();
        })) {}

  // Waits (at most a generous while, so a fault fails rather than hangs)
  // until `done` holds for what was heard; returns a copy.
  std::vector<CommitResult> until(
      const std::function<bool(const std::vector<CommitResult>&)>& done) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 60s, [&] { return done(results_); });
    return results_;
  }
  std::vector<CommitResult> atLeast(std::size_t commits) {
    return until([&](const auto& results) { return results.size() >= commits; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<CommitResult> results_;
  ChangeSubscription subscription_;
};

// A commit as something comparable across stores: its time and, per change,
// the path and the state after it.
std::string describe(const CommitResult& result) {
  std::string text = std::to_string(result.commit_time.micros());
  for (const auto& change : result.changes) {
    text += " " + change.path.str() + "=" +
            (change.after ? encodeJson(change.after->data) + "@" +
                                std::to_string(change.after->updated.micros())
                          : std::string("deleted"));
  }
  return text;
}

std::vector<std::string> describeAll(const std::vector<CommitResult>& results) {
  std::vector<std::string> out;
  for (const auto& result : results) out.push_back(describe(result));
  return out;
}

class PostgresChangeLog : public ::testing::Test {
 protected:
  void SetUp() override {
    QM_REQUIRE_POSTGRES(server);
    schema_.emplace(server);
  }

  std::unique_ptr<PostgresStore> open(PostgresStoreOptions options = {}) {
    return std::make_unique<PostgresStore>(schema_->conninfo(), options);
  }
  postgres::Connection connect() { return postgres::Connection::open(schema_->conninfo()); }

  std::optional<PostgresSchema> schema_;
};

TEST_F(PostgresChangeLog, ACommitOnOneStoreReachesTheSinksOfAnother) {
  auto a = open();
  auto b = open();
  Heard on_a(*a), on_b(*b);
  WriteBatch first;
  first.set(doc("ideas/x"), M{{"title", "first"}});
  first.set(doc("ideas/y"), M{{"title", "gone soon"}});
  auto made = a->commit(first);
  WriteBatch second;
  second.update(doc("ideas/x"), {{"title", "second"}});
  second.remove(doc("ideas/y"));
  b->commit(second);

  auto heard_a = on_a.atLeast(2);
  auto heard_b = on_b.atLeast(2);
  ASSERT_EQ(heard_b.size(), 2u);
  EXPECT_EQ(describeAll(heard_a), describeAll(heard_b));
  // The committer's own result is what its sinks heard.
  EXPECT_EQ(describe(made), describe(heard_a.front()));
  EXPECT_EQ(made.sequence, heard_a.front().sequence);
  // Before and after states travel whole.
  const auto& update = heard_a.back().changes;
  ASSERT_EQ(update.size(), 2u);
  EXPECT_EQ(update[0].before->data, Value(M{{"title", "first"}}));
  EXPECT_EQ(update[0].after->data, Value(M{{"title", "second"}}));
  EXPECT_EQ(update[0].after->created, update[0].before->created);
  EXPECT_EQ(update[1].before->data, Value(M{{"title", "gone soon"}}));
  EXPECT_FALSE(update[1].after);
}

TEST_F(PostgresChangeLog, EveryKindOfValueCrossesTheLogUnchanged) {
  auto a = open();
  auto b = open();
  Heard on_b(*b);
  std::vector<Value> samples;
  for (const auto& group : orderedGroups()) {
    for (const auto& sample : group) {
      // What PostgreSQL cannot hold (U+0000, non-finite numbers) never gets this far.
      try {
        postgres::encodeStorageJson(sample);
      } catch (const StoreError&) {
        continue;
      }
      samples.push_back(sample);
    }
  }
  WriteBatch batch;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    batch.set(doc("samples/s" + std::to_string(i)), M{{"v", samples[i]}, {"line\nbreak", "a\nb"}});
  }
  a->commit(batch);
  auto heard = on_b.atLeast(1);
  ASSERT_EQ(heard.front().changes.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(*heard.front().changes[i].after->data.find("v"), samples[i])
        << encodeJson(samples[i]);
  }
}

// Two stores increment one counter in transactions, side by side: every
// store hears the values 1, 2, 3... in that order, which only holds when the
// log's order is the order in which the commits became visible.
TEST_F(PostgresChangeLog, InterleavedCommitsArriveEverywhereInOneOrder) {
  constexpr int kPerStore = 500;
  auto a = open();
  auto b = open();
  Heard on_a(*a), on_b(*b);
  {
    WriteBatch batch;
    batch.set(doc("counters/c"), M{{"n", 0}});
    a->commit(batch);
  }
  auto work = [&](Store& store, const char* who) {
    for (int i = 0; i < kPerStore; ++i) {
      if (i % 2 == 0) {
        // Both stores race for one document; on a busy machine a transaction may use up its
        // attempts, and then it is simply run again (each success still counts once).
        for (bool done = false; !done;) {
          try {
            store.runTransaction([&](Transaction& transaction) {
              auto counter = transaction.get(doc("counters/c"));
              transaction.update(doc("counters/c"), {{"n", counter->data.find("n")->integer() + 1}});
            });
            done = true;
          } catch (const StoreError& error) {
            if (error.code() != ErrorCode::kAborted) throw;
          }
        }
      } else {
        WriteBatch batch;
        batch.set(doc(std::string("writes/") + who + std::to_string(i)), M{{"i", i}});
        store.commit(batch);
      }
    }
  };
  std::thread first(work, std::ref(*a), "a"), second(work, std::ref(*b), "b");
  first.join();
  second.join();
  auto heard_a = on_a.atLeast(2 * kPerStore + 1);
  auto heard_b = on_b.atLeast(2 * kPerStore + 1);
  ASSERT_EQ(heard_a.size(), 2u * kPerStore + 1);
  EXPECT_EQ(describeAll(heard_a), describeAll(heard_b));

  std::int64_t counter = -1;  // the first commit sets it to 0
  std::set<std::string> writes;
  for (const auto& result : heard_a) {
    for (const auto& change : result.changes) {
      if (change.path.str() == "counters/c") {
        EXPECT_EQ(change.after->data.find("n")->integer(), ++counter);
      } else {
        EXPECT_TRUE(writes.insert(change.path.str()).second) << "twice: " << change.path.str();
      }
    }
  }
  EXPECT_EQ(counter, kPerStore);  // every increment once (half the writes of each store)
  EXPECT_EQ(writes.size(), static_cast<std::size_t>(kPerStore));
}

TEST_F(PostgresChangeLog, AReaderWhoseConnectionDropsGoesOnFromItsPosition) {
  auto a = open();
  auto b = open();
  Heard on_a(*a), on_b(*b);
  constexpr int kCommits = 200;
  std::thread writer([&] {
    for (int i = 0; i < kCommits; ++i) {
      WriteBatch batch;
      batch.set(doc("ideas/i" + std::to_string(i)), M{{"i", i}});
      a->commit(batch);
    }
  });
  for (int drop = 0; drop < 5; ++drop) {
    on_b.atLeast(static_cast<std::size_t>(drop * kCommits / 5));
    b->dropChangeLogConnection();
  }
  writer.join();
  auto heard_a = on_a.atLeast(kCommits);
  auto heard_b = on_b.atLeast(kCommits);
  EXPECT_EQ(describeAll(heard_b), describeAll(heard_a));
  // Its own commits too.
  WriteBatch batch;
  batch.set(doc("ideas/from-b"), M{});
  b->dropChangeLogConnection();
  auto made = b->commit(batch);
  EXPECT_EQ(describe(on_a.atLeast(kCommits + 1).back()), describe(made));
}

TEST_F(PostgresChangeLog, ASecondStoreOpenedLaterHearsOnlyWhatCameAfter) {
  auto a = open();
  WriteBatch before;
  before.set(doc("ideas/old"), M{});
  a->commit(before);
  auto b = open();
  Heard on_b(*b);
  WriteBatch after;
  after.set(doc("ideas/new"), M{});
  a->commit(after);
  auto heard = on_b.atLeast(1);
  ASSERT_EQ(heard.front().changes.size(), 1u);
  EXPECT_EQ(heard.front().changes.front().path.str(), "ideas/new");
}

TEST_F(PostgresChangeLog, RowsEveryReaderReadAreTrimmedAndASilentReaderStopsHoldingThem) {
  PostgresStoreOptions options;
  options.change_log.heartbeat = 20ms;
  options.change_log.bound = 2s;
  auto a = open(options);
  // A reader that stopped long ago (a server that died without a word).
  connect().exec("INSERT INTO qm_change_readers VALUES ('dead', 0, 0)");
  Heard on_a(*a);
  for (int i = 0; i < 3; ++i) {
    WriteBatch batch;
    batch.set(doc("ideas/i" + std::to_string(i)), M{});
    a->commit(batch);
  }
  on_a.atLeast(3);
  auto remaining = [&] {
    return connect().exec("SELECT count(*) FROM qm_change_log").integer(0, 0);
  };
  for (int wait = 0; wait < 500 && remaining() != 0; ++wait) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(remaining(), 0);
  EXPECT_EQ(
      connect().exec("SELECT count(*) FROM qm_change_readers WHERE reader = 'dead'").integer(0, 0),
      0);
}

TEST_F(PostgresChangeLog, AReaderBehindTheTrimmedPartIsToldItMissedCommits) {
  auto a = open();
  Heard on_a(*a);
  // Another reader trimmed far past this one (as after a long pause).
  connect().exec("UPDATE qm_change_trim SET through = 1000000");
  a->dropChangeLogConnection();
  auto heard = on_a.until([](const std::vector<CommitResult>& results) {
    return std::ranges::any_of(results, [](const auto& result) { return result.missed; });
  });
  ASSERT_FALSE(heard.empty());
  EXPECT_TRUE(heard.front().missed);
  EXPECT_TRUE(heard.front().changes.empty());
}

TEST_F(PostgresChangeLog, ACommitThatCannotBeReadIsReportedAsMissedAndReadingGoesOn) {
  auto a = open();
  Heard on_a(*a);
  connect().exec(
      "INSERT INTO qm_change_log SELECT nextval('qm_change_position'), 0, 'elsewhere', "
      "'\"ideas/x\"\nnot a change\n'");
  WriteBatch batch;
  batch.set(doc("ideas/after"), M{});
  a->commit(batch);
  auto heard = on_a.atLeast(2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[0].missed);
  ASSERT_EQ(heard[1].changes.size(), 1u);
  EXPECT_EQ(heard[1].changes[0].path.str(), "ideas/after");
}

TEST(PostgresChangeLogEncoding, ChangesDecodeToWhatWasEncoded) {
  Document before{doc("a/b"), M{{"k", "v\nw"}}, Timestamp::fromMicros(1), Timestamp::fromMicros(2)};
  Document after{doc("a/b"), M{{"k", 1.5}}, Timestamp::fromMicros(1), Timestamp::fromMicros(3)};
  std::vector<DocumentChange> cases = {
      {doc("a/b"), std::nullopt, after},
      {doc("a/b"), before, after},
      {doc("a/b"), before, std::nullopt},
      {doc("odd\nid/x y"), std::nullopt, Document{doc("odd\nid/x y"), M{}, {}, {}}},
  };
  auto decoded = postgres::decodeChanges(postgres::encodeChanges(cases));
  ASSERT_EQ(decoded.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(decoded[i].path.str(), cases[i].path.str());
    for (auto state : {&DocumentChange::before, &DocumentChange::after}) {
      ASSERT_EQ((decoded[i].*state).has_value(), (cases[i].*state).has_value()) << i;
      if (!(cases[i].*state)) continue;
      EXPECT_EQ((decoded[i].*state)->data, (cases[i].*state)->data);
      EXPECT_EQ((decoded[i].*state)->created, (cases[i].*state)->created);
      EXPECT_EQ((decoded[i].*state)->updated, (cases[i].*state)->updated);
    }
  }
}

}  // namespace
}  // namespace quillmere::store::testing
