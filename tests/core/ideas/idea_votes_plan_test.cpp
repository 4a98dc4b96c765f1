// Public votes and flags, and the team's vote on the execution plan.
#include <gtest/gtest.h>

#include "idea_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

using IdeaVotes = IdeaWorld;

Value vote(std::string_view uid, std::string_view kind) {
  return Value::Map{{"ideaId", "idea1"}, {"userId", uid}, {"voteType", kind}};
}

TEST_F(IdeaVotes, LikesToggleAndMove) {
  struct Step {
    std::string_view kind;
    bool liked;
    bool disliked;
  };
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
  EXPECT_EQ(refused("voteOnIdea",
                    Value::Map{{"ideaId", "gone"}, {"userId", "stranger"}, {"voteType", "like"}},
                    as("stranger"), "not-found"),
            "Idea does not exist!");
  refused("voteOnIdea", vote("stranger", "love"), as("stranger"), "invalid-argument");
}

TEST_F(IdeaVotes, ReportsCountOncePerUserAndNeverTheOwner) {
  ok("reportIdea", Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}}, as("stranger"));
  ok("reportIdea", Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}}, as("stranger"));
  ok("reportIdea", Value::Map{{"ideaId", "idea1"}, {"userId", "owner"}}, as("owner"));
  EXPECT_EQ(idea().find("reportCount")->integer(), 1);
  EXPECT_EQ(idea().find("reportedBy")->list(), (Value::List{"stranger"}));
  EXPECT_EQ(refused("reportIdea", Value::Map{{"ideaId", "gone"}, {"userId", "stranger"}},
                    as("stranger"), "not-found"),
            "Idea not found.");
}

// Votes and flags need an idea the caller may see: one rule with the read
// rule of ideas. "other" is invited to the private idea and to the draft.
TEST_F(IdeaVotes, OnlyIdeasTheCallerMaySee) {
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
  const Case cases[] = {
      {"idea1", "stranger", true}, {"secret", "stranger", false}, {"secret", "other", true},
      {"secret", "member", true},  {"secret", "admin", true},     {"draft", "stranger", false},
      {"draft", "other", false},   {"draft", "member", true},     {"draft", "admin", true},
  };
  for (const auto& c : cases) {
    auto token = std::string_view(c.caller) == "admin" ? asAdmin("admin") : as(c.caller);
    for (const char* operation : {"voteOnIdea", "reportIdea"}) {
      Value::Map data{{"ideaId", c.idea}, {"userId", c.caller}};
      if (std::string_view(operation) == "voteOnIdea") data["voteType"] = "like";
      auto outcome = call(operation, data, token);
      EXPECT_EQ(outcome.ok, c.allowed) << operation << " " << c.idea << " " << c.caller;
      if (!c.allowed) EXPECT_EQ(outcome.code, "permission-denied") << c.idea << " " << c.caller;
    }
  }
}

using IdeaPlan = IdeaWorld;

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
    auto id = "plan" + std::to_string(n++);
    auto record = ideaRecord();
    Value::List members;
    for (int i = 0; i < c.executors; ++i) members.emplace_back("x" + std::to_string(i));
    record["executorIds"] = members;
    record["icPlan"] = Value::Map{{"status", "proposed"}};
    seed("ideas/" + id, record);
    for (std::size_t i = 0; i < c.votes.size(); ++i) {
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
  ok("voteOnPlan", Value::Map{{"ideaId", "idea1"}, {"userId", "member"}, {"vote", "approve"}},
     as("member"));
  auto plan = *idea().find("icPlan");
  EXPECT_EQ(plan.find("approvals")->list(), (Value::List{"member"}));
  EXPECT_TRUE(plan.find("rejections")->list().empty());
  EXPECT_EQ(notificationsOf("owner", "plan-rejected").at(0).find("message")->string(),
            "Member rejected your plan for \"Moonshot\".");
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

TEST_F(IdeaPlan, ProposingStoresTheDeepCopyAndNotifiesTheTeamOnly) {
  Value plan = Value::Map{{"status", "draft"},
                          {"approvals", Value::List{"forged"}},
                          {"phases", Value::List{Value::Map{{"id", "p1"}, {"title", "Start"}}}}};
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

}  // namespace
}  // namespace quillmere::testing
