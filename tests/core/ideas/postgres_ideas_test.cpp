// The idea operations whose store use matters most (transactions, prefix
// queries, batched deletion) on PostgreSQL.
#include <gtest/gtest.h>

#include "idea_world.h"
#include "postgres_test_support.h"

namespace quillmere::testing {
namespace {

using store::Value;
using namespace store::testing;

// Replaces IdeaWorld's set-up rather than extending it. The backend is started on a fresh
// PostgreSQL schema, and only four users, with lowercase display names, and idea1 are seeded.
class PostgresIdeas : public IdeaWorld {
 protected:
  void SetUp() override {
    QM_REQUIRE_POSTGRES(server);
    // Kept as a member so the schema stays alive while the backend uses its connection string.
    schema_ = std::make_unique<PostgresSchema>(server);
    startBackend(
        [&](platform::ServerConfig& config) { config.store_postgres = schema_->conninfo(); });
    for (const char* uid : {"owner", "member", "editor", "stranger"}) {
      seed(std::string("users/") + uid, Value::Map{{"displayName", uid}});
    }
    seed("ideas/idea1", ideaRecord());
  }
  std::unique_ptr<PostgresSchema> schema_;
};

TEST_F(PostgresIdeas, PublishNumbersOnTheStreetAndIsIdempotent) {
  // A listing already numbered 7 on the street; publishing takes the next number, 8.
  seed("ideas/t7", Value::Map{{"streetAddress", "Tech Plaza #7"}, {"buildingNumber", 7}});
  Value data = Value::Map{{"idea", Value::Map{{"title", "PG"}, {"icUserId", "owner"}}},
                          {"idempotencyKey", "pg-key-000001"}};
  auto first = ok("publishIdea", data, as("owner"));
  // The same idempotency key returns the first publish's id instead of making a second idea.
  auto again = ok("publishIdea", data, as("owner"));
  EXPECT_EQ(first.find("id")->string(), again.find("id")->string());
  EXPECT_EQ(first.find("streetAddress")->string(), "Tech Plaza #8");
}

TEST_F(PostgresIdeas, JoinVoteLeaveAndDelete) {
  ok("joinIdea", ids("idea1", "stranger"), as("stranger"));
  ok("voteOnIdea", Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}, {"voteType", "like"}},
     as("stranger"));
  EXPECT_TRUE(contains(idea(), "likes", "stranger"));
  ok("leaveIdea", ids("idea1", "stranger"), as("stranger"));
  EXPECT_FALSE(contains(idea(), "executorIds", "stranger"));
  // One task for idea1 remains after joining and leaving; deleting the idea removes it along with
  // the idea.
  EXPECT_EQ(tasksOf("idea1").size(), 1u);
  ok("deleteIdea", Value::Map{{"ideaId", "idea1"}}, as("owner"));
  EXPECT_FALSE(read("ideas/idea1"));
  EXPECT_TRUE(tasksOf("idea1").empty());
}

}  // namespace
}  // namespace quillmere::testing
