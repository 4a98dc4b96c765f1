// Public votes and flags, and the team's vote on the execution plan.
#include <gtest/gtest.h>

#include "idea_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

using IdeaVotes = IdeaWorld;

// Builds a voteOnIdea request for idea1; every use here passes the same user id as the token it
// calls with.
Value vote(std::string_view uid, std::string_view kind) {
  return Value::Map{{"ideaId", "idea1"}, {"userId", uid}, {"voteType", kind}};
}

TEST_F(IdeaVotes, LikesToggleAndMove) {
  struct Step {
    std::string_view kind;
    bool liked;
    bool disliked;
  };
  // After each step both lists are checked. Liking twice clears the like, and switching kinds
  // moves the user from one list to the other, so the user is never in both. Trace: like gives
  // likes only; like again gives neither; dislike gives dislikes only; like gives likes only;
  // dislike gives dislikes only.
  const Step steps[] = {{"like", true, false},
                        {"like", false, false},
                        {"dislike", false, true},
                        {"like", true, false},
                        {"dislike", false, true}};
  for (const auto& step : steps) {
    ok("voteOnIdea", vote("stranger", step.kind), as("stranger"));
    EXPECT_EQ(contains(idea(), "likes", "stranger"), step.liked) << step.kind;
    EXPECT_EQ(contains(idea(), "dislikes", "stranger"), step.disliked) << step.kind;
  }
  // An id with no idea behind it is refused with "not-found"; refused hands back the message,
  // which is compared here.
  EXPECT_EQ(refused("voteOnIdea",
                    Value::Map{{"ideaId", "gone"}, {"userId", "stranger"}, {"voteType", "like"}},
                    as("stranger"), "not-found"),
            "Idea does not exist!");
  refused("voteOnIdea", vote("stranger", "love"), as("stranger"), "invalid-argument");
}

// Two reports by "stranger" count once, and the owner's report succeeds without counting: count 1,
// reportedBy ["stranger"].
TEST_F(IdeaVotes, ReportsCountOncePerUserAndNeverTheOwner) {
  ok("reportIdea", Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}}, as("stranger"));
  ok("reportIdea", Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}}, as("stranger"));
  ok("reportIdea", Value::Map{{"ideaId", "idea1"}, {"userId", "owner"}}, as("owner"));
  EXPECT_EQ(idea().find("reportCount")->integer(), 1);
  EXPECT_EQ(idea().find("reportedBy")->list(), (Value::List{"stranger"}));
  // The not-found text differs from voteOnIdea's, so each operation's message is pinned
  // separately.
  EXPECT_EQ(refused("reportIdea", Value::Map{{"ideaId", "gone"}, {"userId", "stranger"}},
                    as("stranger"), "not-found"),
            "Idea not found.");
}

// Votes and flags need an idea the caller may see: one rule with the read
// rule of ideas. "other" is invited to the private idea and to the draft.
TEST_F(IdeaVotes, OnlyIdeasTheCallerMaySee) {
  // Copies the base record, invites "other", then lets the given changes override any key.
  auto with = [](Value::Map changes) {
    auto record = ideaRecord();
    record["invitedUserIds"] = Value::List{"other"};
    for (auto& [key, value] : changes) record[key] = value;
    return record;
  };
  seed("ideas/secret", with({{"visibility", "private"}}));
  seed("ideas/draft", with({{"status", "draft"}}));  // stored public, as older drafts may be
  struct Case {
    const char* idea;
    const char* caller;
    bool allowed;
  };
  // An invitation opens a private idea but not a draft. The executor "member" and the
  // administrator may act on both, and a stranger on neither.
  const Case cases[] = {
      {"idea1", "stranger", true}, {"secret", "stranger", false}, {"secret", "other", true},
      {"secret", "member", true},  {"secret", "admin", true},     {"draft", "stranger", false},
      {"draft", "other", false},   {"draft", "member", true},     {"draft", "admin", true},
  };
  for (const auto& c : cases) {
    // Only "admin" calls with an administrator token; the others use plain user tokens.
    auto token = std::string_view(c.caller) == "admin" ? asAdmin("admin") : as(c.caller);
    for (const char* operation : {"voteOnIdea", "reportIdea"}) {
      Value::Map data{{"ideaId", c.idea}, {"userId", c.caller}};
      // reportIdea takes only the ids; voteOnIdea also needs a vote type.
      if (std::string_view(operation) == "voteOnIdea") data["voteType"] = "like";
      auto outcome = call(operation, data, token);
      EXPECT_EQ(outcome.ok, c.allowed) << operation << " " << c.idea << " " << c.caller;
      // A hidden idea is refused with "permission-denied", not "not-found", by both operations.
      if (!c.allowed) EXPECT_EQ(outcome.code, "permission-denied") << c.idea << " " << c.caller;
    }
  }
}

using IdeaPlan = IdeaWorld;

// In these cases 1 approval of 3 stays proposed, while 2 of 3 and 2 of 4 approve. One approval and
// one reject out of 4 stays proposed. With no executors the owner casts the single vote and
// "approved" is expected.
TEST_F(IdeaPlan, MajorityOfExecutorsApproves) {
  struct Case {
    int executors;
    std::vector<std::string> votes;  // "a" approve, "r" reject, in order by x0, x1, ...
    std::string status;
  };
  const Case cases[] = {
      {3, {"a"}, "proposed"},      {3, {"a", "a"}, "approved"}, {4, {"a", "a"}, "approved"},
      {4, {"a", "r"}, "proposed"}, {0, {"r"}, "approved"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case seeds its own idea, plan0 to plan4, so votes from one case never reach another.
    auto id = "plan" + std::to_string(n++);
    auto record = ideaRecord();
    Value::List members;
    for (int i = 0; i < c.executors; ++i) members.emplace_back("x" + std::to_string(i));
    record["executorIds"] = members;
    // The plan is seeded already proposed, so votes are taken without a saveIcPlan call first.
    record["icPlan"] = Value::Map{{"status", "proposed"}};
    seed("ideas/" + id, record);
    for (std::size_t i = 0; i < c.votes.size(); ++i) {
      // Executors vote in order x0, x1 and so on; with zero executors the owner votes instead.
      std::string voter = c.executors == 0 ? "owner" : "x" + std::to_string(i);
      ok("voteOnPlan",
         Value::Map{
             {"ideaId", id}, {"userId", voter}, {"vote", c.votes[i] == "a" ? "approve" : "reject"}},
         as(voter));
    }
    EXPECT_EQ(idea(id).find("icPlan")->find("status")->string(), c.status) << id;
  }
}

TEST_F(IdeaPlan, AVoteReplacesTheVotersEarlierVoteAndNotifies) {
  auto record = ideaRecord();
  record["executorIds"] = Value::List{"member", "editor", "other"};
  record["icPlan"] = Value::Map{{"status", "proposed"}};
  seed("ideas/idea1", record);
  ok("voteOnPlan",
     Value::Map{
         {"ideaId", "idea1"}, {"userId", "member"}, {"vote", "reject"}, {"reason", "Too vague"}},
     as("member"));
  // The same voter approving moves "member" out of rejections into approvals instead of holding
  // both.
  ok("voteOnPlan", Value::Map{{"ideaId", "idea1"}, {"userId", "member"}, {"vote", "approve"}},
     as("member"));
  auto plan = *idea().find("icPlan");
  EXPECT_EQ(plan.find("approvals")->list(), (Value::List{"member"}));
  EXPECT_TRUE(plan.find("rejections")->list().empty());
  // The earlier rejection notification remains after the vote changed; its text uses the voter's
  // display name and the idea's stored title.
  EXPECT_EQ(notificationsOf("owner", "plan-rejected").at(0).find("message")->string(),
            "Member rejected your plan for \"Moonshot\".");
  // The editor's approval makes two of three, which approves the plan and notifies the team,
  // "other" included.
  ok("voteOnPlan", Value::Map{{"ideaId", "idea1"}, {"userId", "editor"}, {"vote", "approve"}},
     as("editor"));
  EXPECT_EQ(idea().find("icPlan")->find("status")->string(), "approved");
  EXPECT_EQ(notificationsOf("other", "plan-approved").at(0).find("message")->string(),
            "The execution plan for \"Moonshot\" has been approved by the majority.");
  EXPECT_EQ(refused("voteOnPlan",
                    Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}, {"vote", "approve"}},
                    as("stranger"), "permission-denied"),
            "Only members of this idea's team can do this.");
}

// Whatever status and approvals the client sends, a proposal is stored as "proposed" with no
// approvals; the phases are kept.
TEST_F(IdeaPlan, ProposingStoresTheDeepCopyAndNotifiesTheTeamOnly) {
  Value plan = Value::Map{{"status", "draft"},
                          {"approvals", Value::List{"forged"}},
                          {"phases", Value::List{Value::Map{{"id", "p1"}, {"title", "Start"}}}}};
  // Neither ideaTitle "Spoof" nor the listed ids decide the outcome. The message uses the stored
  // title, and only "member" and "editor" are notified, not the proposer or "stranger".
  ok("saveIcPlan",
     Value::Map{{"ideaId", "idea1"},
                {"plan", plan},
                {"propose", true},
                {"ideaTitle", "Spoof"},
                {"teamMemberIds", Value::List{"member", "editor", "owner", "stranger"}},
                {"proposerId", "owner"}},
     as("owner"));
  auto stored = *idea().find("icPlan");
  EXPECT_EQ(stored.find("status")->string(), "proposed");
  EXPECT_TRUE(stored.find("approvals")->list().empty());
  EXPECT_EQ(stored.find("phases")->list().size(), 1u);
  EXPECT_EQ(notificationsOf("member", "plan-proposed").at(0).find("message")->string(),
            "Owner has proposed a new execution plan for \"Moonshot\".");
  EXPECT_EQ(notificationsOf("editor", "plan-proposed").size(), 1u);
  EXPECT_TRUE(notificationsOf("owner", "plan-proposed").empty());
  EXPECT_TRUE(notificationsOf("stranger", "plan-proposed").empty());
  // Saving cannot declare the plan approved.
  refused("saveIcPlan",
          Value::Map{{"ideaId", "idea1"},
                     {"plan", Value::Map{{"status", "approved"}}},
                     {"propose", false},
                     {"proposerId", "owner"}},
          as("owner"), "permission-denied");
}

// Builds a saveIcPlan request on idea1 by `who`; propose defaults to false, a draft save.
Value planSave(std::string_view who, Value plan, bool propose = false) {
  return Value::Map{{"ideaId", "idea1"},
                    {"plan", std::move(plan)},
                    {"propose", propose},
                    {"teamMemberIds", Value::List{"owner", "member", "editor"}},
                    {"proposerId", who}};
}

// A one-phase plan plus the revision the editor last saw, which must match the stored one for the
// save to be accepted.
Value titled(std::string_view title, std::int64_t revision) {
  return Value::Map{{"phases", Value::List{Value::Map{{"id", "p1"}, {"title", title}}}},
                    {"revision", revision}};
}

std::string firstPhaseTitle(const Value& idea) {
  return idea.find("icPlan")->find("phases")->list().at(0).find("title")->string();
}

// Two plan editors start from the same revision: the first save wins, the
// second is refused instead of silently replacing it, and succeeds once made
// from the revision it now knows.
TEST_F(IdeaPlan, AStaleSaveIsRefusedAndTheStoredPlanKept) {
  auto record = ideaRecord();
  record["strategistIds"] = Value::List{"other"};  // a strategist who is not an executor
  seed("ideas/idea1", record);
  // With no plan stored, revision 0 is current; each accepted save returns the next: 0 to 1 here,
  // then 1 to 2 and 2 to 3 below.
  EXPECT_EQ(ok("saveIcPlan", planSave("owner", titled("Owner's plan", 0)), as("owner")),
            (Value::Map{{"revision", 1}}));
  // The strategist still holds revision 0, now stale, so the save is refused and the owner's
  // phases stay.
  auto message = refused("saveIcPlan", planSave("other", titled("Strategist's plan", 0)),
                         as("other"), "failed-precondition");
  EXPECT_NE(message.find("Someone else saved this plan"), std::string::npos) << message;
  EXPECT_EQ(firstPhaseTitle(idea()), "Owner's plan");

  // A vote changes the votes, not the revision the editors work from.
  ok("saveIcPlan", planSave("owner", titled("Owner's plan", 1), true), as("owner"));
  // Proposing from 1 made revision 2; the approval leaves it at 2, so the strategist saving from 2
  // gets 3.
  ok("voteOnPlan", Value::Map{{"ideaId", "idea1"}, {"userId", "member"}, {"vote", "approve"}},
     as("member"));
  EXPECT_EQ(ok("saveIcPlan", planSave("other", titled("Strategist's plan", 2)), as("other")),
            (Value::Map{{"revision", 3}}));
  auto stored = *idea().find("icPlan");
  EXPECT_EQ(firstPhaseTitle(idea()), "Strategist's plan");
  // A draft save keeps the votes already cast.
  EXPECT_EQ(stored.find("approvals")->list(), (Value::List{"member"}));

  // Only the team may save, even from the current revision.
  refused("saveIcPlan", planSave("stranger", titled("Intruder", 3)), as("stranger"),
          "permission-denied");
  // A negative revision is treated as malformed, not as stale.
  refused("saveIcPlan", planSave("owner", titled("Odd", -1)), as("owner"), "invalid-argument");
}

TEST_F(IdeaPlan, ProposingQueuesOnePushPerNotifiedMember) {
  // Each profile gets the push token "device-<uid>".
  for (const char* uid : {"owner", "member", "editor"}) {
    seed(std::string("users/") + uid,
         Value::Map{{"displayName", uid}, {"fcmToken", "device-" + std::string(uid)}});
  }
  ok("saveIcPlan", planSave("owner", titled("Launch", 0), true), as("owner"));
  for (const char* uid : {"member", "editor"}) {
    // Exactly one push per notified member, carrying that member's token and linking to the idea.
    auto pushes = idsWhere("push-notifications", "userId", uid);
    ASSERT_EQ(pushes.size(), 1u) << uid;
    auto push = *read("push-notifications/" + pushes.front());
    EXPECT_EQ(push.find("fcmToken")->string(), "device-" + std::string(uid));
    EXPECT_EQ(push.find("title")->string(), "🚀 Team Activity");
    EXPECT_EQ(push.find("link")->string(), "/idea/idea1");
    EXPECT_EQ(push.find("data")->find("ideaId")->string(), "idea1");
    EXPECT_EQ(notificationsOf(uid, "plan-proposed").size(), 1u) << uid;
  }
  // The proposer gets no push.
  EXPECT_TRUE(idsWhere("push-notifications", "userId", "owner").empty());
  // A draft save notifies nobody.
  ok("saveIcPlan", planSave("owner", titled("Launch", 1)), as("owner"));
  // Still one push for "member": the draft save queued none.
  EXPECT_EQ(idsWhere("push-notifications", "userId", "member").size(), 1u);
}

}  // namespace
}  // namespace quillmere::testing
