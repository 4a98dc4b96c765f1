// The hub on its own: listeners that share a feed, and followers of one
// document who lose the right to read it while others keep it.
#include "platform/live/live_query_hub.h"

#include <gtest/gtest.h>

#include "core/read_rules.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/value_json.h"
#include "temp_dir.h"

namespace quillmere::live {
namespace {

using api::Caller;
using store::Value;

class LiveQueryHubTest : public ::testing::Test {
 protected:
  void SetUp() override { core::addReadRules(rules_); }
  void TearDown() override { hub_.reset(); }

  void putIdea(std::string_view id, std::string_view visibility, int created) {
    store::WriteBatch batch;
    batch.set(
        store::DocumentPath::parse("ideas/" + std::string(id)),
        Value::Map{{"visibility", visibility}, {"icUserId", "owner"}, {"createdAt", created}});
    store_.commit(batch);
  }
  // Collects the frames one listener receives.
  FrameSink collect(std::vector<Value>& frames) {
    return [&frames](std::string frame) { frames.push_back(store::decodeJson(frame)); };
  }
  static store::Query newestPublic() {
    return store::Query{store::CollectionPath::parse("ideas")}
        .where("visibility", store::FilterOp::kEqual, "public")
        .orderBy("createdAt", store::Direction::kDescending)
        .limitTo(2);
  }

  quillmere::testing::TempDir dir_;
  store::SqliteStore store_{dir_.path() / "store.db"};
  ReadRules rules_;
  std::unique_ptr<LiveQueryHub> hub_ = std::make_unique<LiveQueryHub>(store_, rules_);
};

TEST_F(LiveQueryHubTest, ListenersOfOneQueryShareItsChanges) {
  putIdea("a", "public", 1);
  std::vector<Value> first, second;
  hub_->listen(1, 10, Caller{}, newestPublic(), collect(first));
  hub_->listen(2, 20, Caller{"u"}, newestPublic(), collect(second));
  hub_->flush();  // both snapshots out before the next commit
  putIdea("b", "public", 2);
  hub_->flush();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[1].find("id")->integer(), 10);
  EXPECT_EQ(second[1].find("id")->integer(), 20);
  EXPECT_EQ(*first[1].find("changes"), *second[1].find("changes"));

  hub_->unlisten(1, 10);
  putIdea("c", "public", 3);
  hub_->flush();
  EXPECT_EQ(first.size(), 2u) << "nothing after unlisten";
  ASSERT_EQ(second.size(), 3u);
  // A listener joining an existing feed gets its current result.
  std::vector<Value> late;
  hub_->listen(3, 30, Caller{}, newestPublic(), collect(late));
  hub_->flush();
  ASSERT_EQ(late.size(), 1u);
  const auto& docs = late[0].find("docs")->list();
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].find("id")->string(), "c");
  EXPECT_EQ(docs[1].find("id")->string(), "b");
}

TEST_F(LiveQueryHubTest, FollowersWhoLoseAccessAreEndedOthersGoOn) {
  putIdea("x", "public", 1);
  auto path = store::DocumentPath::parse("ideas/x");
  std::vector<Value> visitor, owner;
  hub_->listen(1, 1, Caller{}, path, collect(visitor));
  hub_->listen(2, 1, Caller{"owner"}, path, collect(owner));
  hub_->flush();
  putIdea("x", "private", 2);
  putIdea("x", "private", 3);
  hub_->flush();
  ASSERT_EQ(visitor.size(), 2u);
  EXPECT_EQ(visitor[1].find("code")->string(), "permission-denied");
  ASSERT_EQ(owner.size(), 3u);
  EXPECT_EQ(owner[2].find("changes")->list()[0].find("type")->string(), "modified");
}

TEST_F(LiveQueryHubTest, DisconnectEndsEveryListenerOfTheConnection) {
  putIdea("a", "public", 1);
  std::vector<Value> frames;
  hub_->listen(1, 1, Caller{}, newestPublic(), collect(frames));
  hub_->listen(1, 2, Caller{}, store::DocumentPath::parse("ideas/a"), collect(frames));
  hub_->disconnect(1);
  putIdea("a", "public", 5);
  hub_->flush();
  EXPECT_EQ(frames.size(), 2u) << "only the two snapshots";
}

// Listeners that differ only by their limit each keep a result of their own:
// without bounds a client could make the hub hold any amount of memory.
TEST_F(LiveQueryHubTest, ResultsPastTheLimitsEndTheirListeners) {
  hub_ = std::make_unique<LiveQueryHub>(store_, rules_,
                                        LiveLimits{.max_result_documents = 3,
                                                   .max_result_bytes = 1u << 20,
                                                   .max_total_result_bytes = 1u << 20});
  for (int i = 1; i <= 4; ++i) putIdea("i" + std::to_string(i), "public", i);
  auto newest = [](int limit) {
    auto query = newestPublic();
    query.limit = limit;
    return query;
  };
  auto everything = newestPublic();
  everything.limit.reset();
  std::vector<Value> all, three, two;
  hub_->listen(1, 1, Caller{}, everything, collect(all));
  hub_->listen(1, 2, Caller{}, newest(3), collect(three));
  hub_->flush();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].find("code")->string(), "resource-exhausted");
  EXPECT_NE(all[0].find("message")->string().find("Narrow it"), std::string::npos);
  ASSERT_EQ(three.size(), 1u);
  EXPECT_EQ(three[0].find("t")->string(), "snapshot");
  EXPECT_EQ(hub_->listenerCount(), 1u) << "the refused listener holds nothing";

  // A result that grows past the limit ends its listeners; others go on.
  auto owned = store::Query{store::CollectionPath::parse("ideas")}
                   .where("visibility", store::FilterOp::kEqual, "private")
                   .where("icUserId", store::FilterOp::kEqual, "owner");
  std::vector<Value> growing;
  putIdea("p1", "private", 1);
  putIdea("p2", "private", 2);
  hub_->listen(2, 1, Caller{"owner"}, owned, collect(growing));
  hub_->listen(2, 2, Caller{}, newest(2), collect(two));
  hub_->flush();
  putIdea("p3", "private", 3);
  putIdea("p4", "private", 4);
  putIdea("i5", "public", 5);
  hub_->flush();
  ASSERT_EQ(growing.size(), 3u);  // snapshot, p3, then the end
  EXPECT_EQ(growing[2].find("code")->string(), "resource-exhausted");
  EXPECT_EQ(two.back().find("t")->string(), "changes");
  EXPECT_EQ(hub_->listenerCount(), 2u);
}

TEST_F(LiveQueryHubTest, TheHubsTotalRefusesNewResultsUntilOthersEnd) {
  // Room for one result of two ideas, not two of them.
  putIdea("a", "public", 1);
  putIdea("b", "public", 2);
  std::vector<Value> probe;
  hub_->listen(9, 9, Caller{}, newestPublic(), collect(probe));
  hub_->flush();
  auto one_result = hub_->resultBytes();
  ASSERT_GT(one_result, 0u);
  hub_->unlisten(9, 9);
  hub_->flush();
  EXPECT_EQ(hub_->resultBytes(), 0u) << "a closed feed gives its bytes back";

  hub_ = std::make_unique<LiveQueryHub>(
      store_, rules_, LiveLimits{.max_total_result_bytes = one_result + one_result / 2});
  auto oldest = newestPublic().limitTo(3);  // another limit: a result of its own
  std::vector<Value> first, second, shared;
  hub_->listen(1, 1, Caller{}, newestPublic(), collect(first));
  hub_->listen(2, 1, Caller{}, oldest, collect(second));
  hub_->listen(3, 1, Caller{}, newestPublic(), collect(shared));
  hub_->flush();
  EXPECT_EQ(first[0].find("t")->string(), "snapshot");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].find("code")->string(), "resource-exhausted");
  EXPECT_NE(second[0].find("message")->string().find("try again later"), std::string::npos);
  EXPECT_EQ(shared[0].find("t")->string(), "snapshot") << "a kept result costs nothing more";
  hub_->unlisten(1, 1);
  hub_->unlisten(3, 1);
  hub_->listen(2, 1, Caller{}, oldest, collect(second));
  hub_->flush();
  EXPECT_EQ(second.back().find("t")->string(), "snapshot");
}

}  // namespace
}  // namespace quillmere::live
