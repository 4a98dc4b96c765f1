// Joining, requesting, leaving, approvals and invitations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "idea_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

using IdeaMembership = IdeaWorld;

// Builds placeholder member ids "x0" up to "x{count-1}". For example, executors(3) gives x0, x1,
// x2, and a count of 0 gives an empty list.
Value::List executors(int count) {
  Value::List ids;
  for (int i = 0; i < count; ++i) ids.emplace_back("x" + std::to_string(i));
  return ids;
}

TEST_F(IdeaMembership, JoinRespectsTheTeamSize) {
  struct Case {
    int members;
    std::optional<int> max;
    bool joins;
  };
  // With maxTeamSize 3, two members leave room and three do not. Without maxTeamSize, 24 members
  // still admit a join while 25 do not.
  const Case cases[] = {
      {2, 3, true}, {3, 3, false}, {24, std::nullopt, true}, {25, std::nullopt, false}};
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own idea id, cap0 to cap3, so the cases do not share team state.
    auto id = "cap" + std::to_string(n++);
    auto record = ideaRecord();
    record["executorIds"] = executors(c.members);
    if (c.max) record["maxTeamSize"] = *c.max;
    seed("ideas/" + id, record);
    auto outcome = call("joinIdea", ids(id, "stranger"), as("stranger"));
    EXPECT_EQ(outcome.ok, c.joins) << id;
    if (!c.joins) EXPECT_EQ(outcome.message, "Idea Full") << id;
    // A refused join must also leave executorIds without "stranger".
    EXPECT_EQ(contains(idea(id), "executorIds", "stranger"), c.joins) << id;
  }
}

TEST_F(IdeaMembership, JoinWritesWelcomeTaskNotificationAndActivityOnce) {
  ok("joinIdea", ids("idea1", "stranger"), as("stranger"));
  EXPECT_TRUE(contains(idea(), "executorIds", "stranger"));
  auto tasks = tasksOf("idea1");
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].find("description")->string(),
            "Welcome to the team! Please introduce yourself in the Team Discussion channel.");
  EXPECT_EQ(tasks[0].find("priority")->string(), "Low");
  EXPECT_EQ(tasks[0].find("status")->string(), "todo");
  auto notices = notificationsOf("owner", "idea-joined");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].find("message")->string(), "Stranger has joined your idea \"Moonshot\".");
  EXPECT_EQ(notices[0].find("link")->string(), "/idea/idea1");
  EXPECT_FALSE(notices[0].find("isRead")->boolean());
  EXPECT_EQ(idea().find("lastActivityAt")->type(), Value::Type::kTimestamp);
  // The activity feed is read straight from the idea's activity subcollection, where the join left
  // a single entry.
  auto activity =
      backend_->store().query(store::Query{store::CollectionPath::parse("ideas/idea1/activity")});
  ASSERT_EQ(activity.size(), 1u);
  EXPECT_EQ(activity[0].data.find("searchableText")->string(), "Team: joined Stranger");

  // A second join by an existing member still succeeds, but the checks below show it adds no
  // second task or notification.
  ok("joinIdea", ids("idea1", "stranger"), as("stranger"));  // already a member
  EXPECT_EQ(tasksOf("idea1").size(), 1u);
  EXPECT_EQ(notificationsOf("owner", "idea-joined").size(), 1u);
}

TEST_F(IdeaMembership, TheOwnerCannotJoinOrLeave) {
  EXPECT_EQ(refused("joinIdea", ids("idea1", "owner"), as("owner"), "failed-precondition"),
            "You are already the Idea Contributor for this idea.");
  EXPECT_EQ(refused("leaveIdea", ids("idea1", "owner"), as("owner"), "failed-precondition"),
            "The Idea Contributor cannot leave their own idea.");
  // A non-member trying to leave gets the same failed-precondition code as the owner, with its own
  // message.
  EXPECT_EQ(refused("leaveIdea", ids("idea1", "stranger"), as("stranger"), "failed-precondition"),
            "You are not a member of this idea.");
  EXPECT_EQ(refused("joinIdea", ids("missing", "stranger"), as("stranger"), "not-found"),
            "Idea or user not found.");
}

TEST_F(IdeaMembership, OnlyOpenPublicIdeasTakeDirectJoins) {
  // Each pair changes one field of an otherwise joinable idea; all four must refuse a direct join.
  // Every iteration reseeds "closed", so only one change applies at a time.
  for (auto [field, value] : {std::pair{"joinability", "knock"},
                              {"joinability", "invite-only"},
                              {"visibility", "private"},
                              {"status", "archived"}}) {
    auto record = ideaRecord();
    record[field] = value;
    seed("ideas/closed", record);
    refused("joinIdea", ids("closed", "stranger"), as("stranger"), "permission-denied");
  }
}

TEST_F(IdeaMembership, LeavingDropsTheMemberFromTasksAndRights) {
  // t1 and t2 belong to idea1 and include editor. t3 belongs to another idea and must be left
  // alone.
  seed("tasks/t1",
       Value::Map{{"ideaId", "idea1"}, {"assigneeIds", Value::List{"editor", "member"}}});
  seed("tasks/t2", Value::Map{{"ideaId", "idea1"}, {"assigneeIds", Value::List{"editor"}}});
  seed("tasks/t3", Value::Map{{"ideaId", "other"}, {"assigneeIds", Value::List{"editor"}}});
  ok("leaveIdea", ids("idea1", "editor"), as("editor"));
  auto stored = idea();
  EXPECT_FALSE(contains(stored, "executorIds", "editor"));
  EXPECT_FALSE(contains(stored, "editorIds", "editor"));
  // Leaving strips only the leaver: t1 goes from editor and member to member, t2 becomes empty,
  // and t3 keeps its one assignee.
  EXPECT_EQ(read("tasks/t1")->find("assigneeIds")->list(), (Value::List{"member"}));
  EXPECT_TRUE(read("tasks/t2")->find("assigneeIds")->list().empty());
  EXPECT_EQ(read("tasks/t3")->find("assigneeIds")->list().size(), 1u);
  auto notices = notificationsOf("owner", "idea-left");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].find("message")->string(), "Editor has left your idea \"Moonshot\".");
}

TEST_F(IdeaMembership, RequestThenApproveOrDecline) {
  ok("requestToJoinIdea", ids("idea1", "stranger"), as("stranger"));
  ok("requestToJoinIdea", ids("idea1", "other"), as("other"));
  EXPECT_TRUE(contains(idea(), "requestedExecutorIds", "stranger"));
  std::vector<std::string> messages;
  for (const auto& notice : notificationsOf("owner", "join-request")) {
    messages.push_back(notice.find("message")->string());
  }
  // Matched unordered because the two requests may be stored in either order.
  EXPECT_THAT(messages, ::testing::UnorderedElementsAre(
                            "Stranger has requested to join your idea \"Moonshot\".",
                            "Other has requested to join your idea \"Moonshot\"."));

  Value approve =
      Value::Map{{"ideaId", "idea1"}, {"requesterId", "stranger"}, {"approverId", "editor"}};
  // "member" is on the team but is not allowed to approve, while "editor" is. Approval moves the
  // requester from requestedExecutorIds into executorIds.
  refused("approveJoinRequest",
          Value::Map{{"ideaId", "idea1"}, {"requesterId", "stranger"}, {"approverId", "member"}},
          as("member"), "permission-denied");
  ok("approveJoinRequest", approve, as("editor"));
  EXPECT_TRUE(contains(idea(), "executorIds", "stranger"));
  EXPECT_FALSE(contains(idea(), "requestedExecutorIds", "stranger"));
  auto accepted = notificationsOf("stranger", "join-request-accepted");
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].find("message")->string(),
            "Editor approved your request to join \"Moonshot\".");
  // The accepted notice links to the idea's onboard page rather than the idea page.
  EXPECT_EQ(accepted[0].find("link")->string(), "/idea/idea1/onboard");
  // Approving someone who never asked is refused.
  refused("approveJoinRequest",
          Value::Map{{"ideaId", "idea1"}, {"requesterId", "admin"}, {"approverId", "owner"}},
          as("owner"), "failed-precondition");

  // Declining removes the request without granting membership.
  ok("declineJoinRequest", Value::Map{{"ideaId", "idea1"}, {"requesterId", "other"}}, as("owner"));
  EXPECT_FALSE(contains(idea(), "requestedExecutorIds", "other"));
  EXPECT_FALSE(contains(idea(), "executorIds", "other"));
}

TEST_F(IdeaMembership, InvitationsAcceptAndDecline) {
  ok("inviteToIdea",
     Value::Map{{"ideaId", "idea1"},
                {"inviteeId", "stranger"},
                {"inviterId", "owner"},
                {"message", "Come build"}},
     as("owner"));
  ok("inviteToIdea",
     Value::Map{{"ideaId", "idea1"}, {"inviteeId", "other"}, {"inviterId", "owner"}}, as("owner"));
  // The invitation message differs with and without a personal message: the quoted text is
  // appended only when one was sent.
  EXPECT_EQ(notificationsOf("stranger", "idea-invitation").at(0).find("message")->string(),
            "Owner invited you to join \"Moonshot\": \"Come build\"");
  EXPECT_EQ(notificationsOf("other", "idea-invitation").at(0).find("message")->string(),
            "Owner invited you to join their idea, \"Moonshot\".");

  ok("acceptInvitation", ids("idea1", "stranger"), as("stranger"));
  EXPECT_TRUE(contains(idea(), "executorIds", "stranger"));
  EXPECT_FALSE(contains(idea(), "invitedUserIds", "stranger"));
  // Accepting an invitation creates the same single welcome task that a direct join does.
  EXPECT_EQ(tasksOf("idea1").size(), 1u);
  EXPECT_EQ(notificationsOf("owner", "invitation-accepted").at(0).find("message")->string(),
            "Stranger accepted your invitation to join \"Moonshot\".");

  ok("declineInvitation", ids("idea1", "other"), as("other"));
  EXPECT_FALSE(contains(idea(), "invitedUserIds", "other"));
  EXPECT_EQ(notificationsOf("owner", "invitation-declined").at(0).find("message")->string(),
            "Other declined your invitation to join \"Moonshot\".");
  // Without an invitation there is nothing to accept.
  refused("acceptInvitation", ids("idea1", "admin"), as("admin"), "permission-denied");
}

}  // namespace
}  // namespace quillmere::testing
