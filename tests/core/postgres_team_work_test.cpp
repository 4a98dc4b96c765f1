// The parts of the task, notification and discussion operations whose store
// shape matters (transactions, array transforms, subcollections, batches),
// with the backend on PostgreSQL.
#include <gtest/gtest.h>

#include <memory>

#include "postgres_test_support.h"
#include "team_world.h"

namespace quillmere::testing {
namespace {

using store::Value;
using namespace store::testing;

// Runs the same seeded world as TeamWorld with the store on its own PostgreSQL schema.
class PostgresTeamWork : public TeamWorld {
 protected:
  void SetUp() override {
    QM_REQUIRE_POSTGRES(server);
    // The schema has to exist before startBackend, because the config callback reads its conninfo
    // through a reference capture.
    schema_ = std::make_unique<PostgresSchema>(server);
    startBackend(
        [&](platform::ServerConfig& config) { config.store_postgres = schema_->conninfo(); });
    // Seeding comes after startBackend, so the world is written into the PostgreSQL store.
    seedWorld();
  }
  std::unique_ptr<PostgresSchema> schema_;
};

TEST_F(PostgresTeamWork, MilestoneCompletionAwardsAndTreeDeletion) {
  auto root = seedTask(Value::Map{{"ideaId", "idea1"},
                                  {"description", "Liftoff"},
                                  {"status", "doing"},
                                  {"isMilestone", true},
                                  {"assigneeIds", Value::List{"member", "editor"}}});
  auto child = seedTask(Value::Map{{"ideaId", "idea1"}, {"description", "c"}, {"parentId", root}});
  ok("updateTaskStatus", Value::Map{{"taskId", root}, {"status", "done"}}, as("member"));
  // Marking the milestone done a second time must not repeat its effects. The checks below expect
  // one timeline event and 25 xp for each of the two assignees, not 50.
  ok("updateTaskStatus", Value::Map{{"taskId", root}, {"status", "done"}}, as("member"));
  EXPECT_EQ(doc("ideas/idea1").find("timelineEvents")->list().size(), 1u);
  EXPECT_EQ(number(doc("users/member"), "xp"), 25);
  EXPECT_EQ(number(doc("users/editor"), "xp"), 25);
  // Deleting the root task removes its child too, so the whole task tree goes.
  ok("deleteTask", Value::Map{{"taskId", root}}, as("owner"));
  EXPECT_FALSE(read("tasks/" + root));
  EXPECT_FALSE(read("tasks/" + child));
}

TEST_F(PostgresTeamWork, NotificationsPushesAndMarkingAllRead) {
  auto id = seedTask(Value::Map{{"ideaId", "idea1"}, {"description", "t"}});
  ok("assignTask", Value::Map{{"taskId", id}, {"assigneeId", "member"}, {"assignerId", "owner"}},
     as("owner"));
  // The assignment gives member one notification and one push. The help request then pushes the
  // owner with the "help-request" tag.
  ok("toggleHelpRequest", Value::Map{{"taskId", id}, {"userId", "member"}}, as("member"));
  EXPECT_EQ(notificationsOf("member", "new-assignment").size(), 1u);
  EXPECT_EQ(pushesOf("member").size(), 1u);
  EXPECT_EQ(pushesOf("owner").at(0).find("tag")->string(), "help-request");
  ok("markAllNotificationsAsRead", Value::Map{{"userId", "member"}}, as("member"));
  // After markAllNotificationsAsRead, every one of member's notifications reads as read, not just
  // the newest.
  for (const auto& n : where("notifications", "userId", "member")) {
    EXPECT_TRUE(n.find("isRead")->boolean());
  }
}

TEST_F(PostgresTeamWork, ReactionsProposalsAndComments) {
  seed("ideas/idea1/messages/m1", Value::Map{{"text", "Hello"}});
  Value react =
      Value::Map{{"ideaId", "idea1"}, {"messageId", "m1"}, {"emoji", "👍"}, {"userId", "member"}};
  ok("toggleMessageReaction", react, as("member"));
  EXPECT_EQ(doc("ideas/idea1/messages/m1").find("reactions")->find("👍")->list().size(), 1u);
  // The second toggle removes the reaction, and the emoji key goes with it, leaving an empty
  // reactions map rather than an empty list.
  ok("toggleMessageReaction", react, as("member"));
  EXPECT_TRUE(doc("ideas/idea1/messages/m1").find("reactions")->map().empty());

  ok("proposeCollaboration",
     Value::Map{
         {"fromIdeaId", "idea1"}, {"toIdeaId", "idea2"}, {"proposerId", "owner"}, {"message", "m"}},
     as("owner"));
  auto proposal = ok("findPendingProposalBetween",
                     Value::Map{{"fromIdeaId", "idea1"}, {"toIdeaId", "idea2"}}, as("owner"));
  auto answer = Value::Map{
      {"proposalId", proposal.find("id")->string()}, {"status", "accepted"}, {"userId", "other"}};
  ok("updateProposalStatus", answer, as("other"));
  // Repeating the same accept on PostgreSQL is refused too, so the answer check holds on this
  // store as well.
  refused("updateProposalStatus", answer, as("other"), "failed-precondition");
  EXPECT_EQ(doc("ideas/idea2").find("collaboratingIdeaIds")->list(), Value::List{"idea1"});

  // The comment is stored in the idea's comments subcollection and earns the commenter 5 xp.
  ok("addComment", Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}, {"text", "Nice"}},
     as("stranger"));
  EXPECT_EQ(where("ideas/idea1/comments", "userId", "stranger").size(), 1u);
  EXPECT_EQ(number(doc("users/stranger"), "xp"), 5);
}

}  // namespace
}  // namespace quillmere::testing
