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
  // An error frame's code; any other frame's type.
  static std::string codeOf(const Value& frame) {
    const auto* code = frame.find("code");
    return code ? code->string() : frame.find("t")->string();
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

// What one account's listeners keep is bounded over all its feeds and
// connections: a result they share counts once, a new one past the share is
// refused, one that grows past it ends that account's listeners of it, and
// other accounts and visitors following the same results go on.
TEST_F(LiveQueryHubTest, AnAccountsListenersKeepAtMostItsShare) {
  putIdea("a", "public", 1);
  putIdea("b", "public", 2);
  auto idea_a = store::DocumentPath::parse("ideas/a");
  std::vector<Value> probe;
  hub_->listen(9, 9, Caller{}, idea_a, collect(probe));
  hub_->flush();
  const auto one_idea = hub_->resultBytes();  // every idea here is as large
  ASSERT_GT(one_idea, 0u);

  hub_ = std::make_unique<LiveQueryHub>(store_, rules_,
                                        LiveLimits{.max_account_result_bytes = 3 * one_idea});
  const auto three = newestPublic().limitTo(3);
  const Caller u{"u"};
  std::vector<Value> first, second, single, refused, other, visitor;
  hub_->listen(1, 1, u, three, collect(first));   // two ideas
  hub_->listen(2, 1, u, three, collect(second));  // the same result: counted once
  hub_->listen(2, 2, u, idea_a, collect(single));
  hub_->flush();
  hub_->listen(1, 2, u, newestPublic(), collect(refused));
  hub_->listen(3, 1, Caller{"v"}, three, collect(other));
  hub_->listen(4, 1, Caller{}, newestPublic().limitTo(5), collect(visitor));
  hub_->flush();
  for (const auto* frames : {&first, &second, &single, &other, &visitor}) {
    ASSERT_EQ(frames->size(), 1u);
    EXPECT_EQ(frames->front().find("t")->string(), "snapshot");
  }
  ASSERT_EQ(refused.size(), 1u);
  ASSERT_EQ(codeOf(refused[0]), "resource-exhausted");
  EXPECT_NE(refused[0].find("message")->string().find("too much live data"), std::string::npos);

  putIdea("c", "public", 3);  // the shared result grows to three ideas
  hub_->flush();
  for (const auto* frames : {&first, &second}) {
    ASSERT_EQ(frames->size(), 2u);
    EXPECT_EQ(codeOf(frames->back()), "resource-exhausted");
  }
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[1].find("t")->string(), "changes") << "another account goes on";
  EXPECT_EQ(visitor.back().find("t")->string(), "changes");
  EXPECT_EQ(single.size(), 1u) << "the account's other listener goes on";

  // What ended no longer counts against the account.
  hub_->listen(1, 2, u, newestPublic(), collect(refused));
  hub_->flush();
  EXPECT_EQ(refused.back().find("t")->string(), "snapshot");
}

// A listener allowed only because its caller is an administrator ends with
// the commit that takes the account's rights away; other administrators and
// the account's other listeners go on.
TEST_F(LiveQueryHubTest, ADemotedAdministratorsAdminOnlyListenersEnd) {
  auto setAdmin = [&](std::string_view uid, bool admin) {
    store::WriteBatch batch;
    batch.set(store::DocumentPath::parse("users/" + std::string(uid)),
              Value::Map{{"displayName", "Admin"}, {"isAdmin", admin}});
    store_.commit(batch);
  };
  auto event = [&](std::string_view id) {
    store::WriteBatch batch;
    batch.set(store::DocumentPath::parse("analytics_events/" + std::string(id)),
              Value::Map{{"name", "idea_created"}});
    store_.commit(batch);
  };
  setAdmin("boss", true);
  setAdmin("other", true);
  putIdea("a", "public", 1);
  event("e1");
  const auto events = store::Query{store::CollectionPath::parse("analytics_events")};
  std::vector<Value> demoted, kept, ideas;
  hub_->listen(1, 1, Caller{"boss", false, true}, events, collect(demoted));
  hub_->listen(1, 2, Caller{"boss", false, true}, newestPublic(), collect(ideas));
  hub_->listen(2, 1, Caller{"other", false, true}, events, collect(kept));
  hub_->flush();
  ASSERT_EQ(demoted.size(), 1u);
  ASSERT_EQ(demoted[0].find("t")->string(), "snapshot");

  setAdmin("boss", false);
  event("e2");
  putIdea("b", "public", 2);
  hub_->flush();
  ASSERT_EQ(demoted.size(), 2u) << "nothing after the demotion";
  EXPECT_EQ(codeOf(demoted[1]), "permission-denied");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].find("t")->string(), "changes");
  ASSERT_EQ(ideas.size(), 2u);
  EXPECT_EQ(ideas[1].find("t")->string(), "changes");
}

}  // namespace
}  // namespace quillmere::live
