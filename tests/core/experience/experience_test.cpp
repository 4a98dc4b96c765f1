// Levels, awards and the Visionary badge.
#include "core/experience/experience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "team_world.h"

namespace quillmere::testing {
namespace {

using core::experience::getXpForLevel;
using core::experience::progressAfterAward;
using store::Value;

// Levels 1 and below need 0 XP. From level 2 up, the requirement is 25·(L−1)·(L+2). For example,
// level 4 gives 25·3·6 = 450, and the loop checks this up to level 199.
TEST(XpForLevel, FollowsTheLevelTable) {
  const std::vector<std::pair<std::int64_t, std::int64_t>> table = {
      {-3, 0},  {0, 0},    {1, 0},    {2, 100},  {3, 250},  {4, 450},
      {5, 700}, {6, 1000}, {7, 1350}, {8, 1750}, {9, 2200}, {10, 2700}};
  for (auto [level, xp] : table) EXPECT_EQ(getXpForLevel(level), xp) << "level " << level;
  for (std::int64_t level = 2; level < 200; ++level) {
    EXPECT_EQ(getXpForLevel(level), 25 * (level - 1) * (level + 2));
  }
}

// The level is recomputed from the new XP but never drops. 90+25 = 115 lies between 100 and 250,
// so the level is 2. With no profile fields, 300 reaches level 3. With 500 XP at level 9, 505
// would only reach level 4, so level 9 stays. The visionary badge is added only if it is missing.
TEST(XpAward, RaisesLevelsAndAddsTheBadgeOnce) {
  struct Case {
    Value::Map profile;
    std::int64_t amount;
    bool visionary;
    std::int64_t xp, level;
    std::size_t badges;
  };
  const std::vector<Case> cases = {
      {{{"xp", 90}, {"level", 1}}, 25, false, 115, 2, 0},
      {{}, 300, false, 300, 3, 0},                         // missing xp and level: 0 and 1
      {{{"xp", 99}}, 1, false, 100, 2, 0},                 // exactly the threshold
      {{{"xp", 500}, {"level", 9}}, 5, false, 505, 9, 0},  // a level is never lowered
      {{{"xp", 0}}, 100, true, 100, 2, 1},
      {{{"xp", 100}, {"level", 2}, {"badges", Value::List{"VISIONARY"}}}, 100, true, 200, 2, 1},
  };
  for (const auto& c : cases) {
    auto progress = progressAfterAward(Value(c.profile), c.amount, c.visionary);
    EXPECT_EQ(progress.xp, c.xp);
    EXPECT_EQ(progress.level, c.level);
    EXPECT_EQ(progress.badges.size(), c.badges);
  }
}

class Experience : public TeamWorld {};

TEST_F(Experience, AwardsAccumulateOnTheProfileAndAMissingProfileIsIgnored) {
  seed("users/member", Value::Map{{"displayName", "Member"}, {"xp", 90}});
  // XP accumulates on the stored profile: 90+25+5 = 120, which is level 2, and the visionary flag
  // adds the badge.
  core::experience::awardXpAndCheckBadges(backend_->store(), "member", 25);
  core::experience::awardXpAndCheckBadges(backend_->store(), "member", 5, true);
  auto profile = doc("users/member");
  EXPECT_EQ(number(profile, "xp"), 120);
  EXPECT_EQ(number(profile, "level"), 2);
  EXPECT_TRUE(contains(profile, "badges", "VISIONARY"));
  // Awarding to a user with no profile, or to an empty id, does not throw and does not create a
  // profile.
  EXPECT_NO_THROW(core::experience::awardXpAndCheckBadges(backend_->store(), "ghost", 25));
  EXPECT_FALSE(read("users/ghost"));
  EXPECT_NO_THROW(core::experience::awardXpAndCheckBadges(backend_->store(), "", 25));
}

TEST_F(Experience, NoCallerCanAwardPointsOrWriteThemDirectly) {
  // Neither award routine can be called by a client, whatever the payload, and the member's XP
  // stays at 0.
  for (std::string_view name : {"awardXpAndCheckBadges", "awardXp"}) {
    auto outcome = call(name, Value::Map{{"userId", "member"}, {"amount", 1000}}, as("member"));
    EXPECT_FALSE(outcome.ok) << name;
  }
  EXPECT_EQ(number(doc("users/member"), "xp"), 0);
}

TEST_F(Experience, PublishingTheFirstIdeaEarnsTheVisionaryBadge) {
  seed("users/newcomer", Value::Map{{"displayName", "Newcomer"}, {"role", "ic"}});
  ok("publishIdea",
     Value::Map{{"idea", Value::Map{{"title", "First"},
                                    {"overview", "The first idea."},
                                    {"icUserId", "newcomer"},
                                    {"progressStage", "Initial Team Building"},
                                    {"progressPercentage", 5}}}},
     as("newcomer"));
  auto profile = doc("users/newcomer");
  // A first published idea earns 100 XP, which is exactly level 2, together with the badge.
  EXPECT_EQ(number(profile, "xp"), 100);
  EXPECT_EQ(number(profile, "level"), 2);
  EXPECT_TRUE(contains(profile, "badges", "VISIONARY"));
}

TEST_F(Experience, PointsCommitTogetherWithTheWorkThatEarnsThem) {
  // A crash between two commits must not keep the work and lose its points,
  // so each award shares its cause's commit.
  auto task = seedTask(Value::Map{{"ideaId", "idea1"},
                                  {"description", "Ship it"},
                                  {"status", "doing"},
                                  {"assigneeIds", Value::List{"member", "editor"}}});
  // Each case gives an action, a path prefix for the document it writes, and the users whose
  // profiles must change in that same commit.
  struct Case {
    std::string name;
    std::function<void()> act;
    std::string cause_prefix;
    std::vector<std::string> earners;
  };
  const std::vector<Case> cases = {
      {"comment",
       [&] {
         ok("addComment", Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}, {"text", "Nice"}},
            as("stranger"));
       },
       "ideas/idea1/comments/",
       {"stranger"}},
      {"finished task",
       [&] {
         ok("updateTaskStatus", Value::Map{{"taskId", task}, {"status", "done"}}, as("member"));
       },
       "tasks/" + task,
       {"member", "editor"}},
      {"published idea",
       [&] {
         ok("publishIdea",
            Value::Map{{"idea", Value::Map{{"title", "Second"},
                                           {"overview", "Another idea."},
                                           {"icUserId", "other"},
                                           {"progressStage", "Initial Team Building"},
                                           {"progressPercentage", 5}}}},
            as("other"));
       },
       "ideas/",
       {"other"}},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> commits;
    // Records the changed paths of every commit made during the action, one list per commit.
    auto subscription = backend_->store().subscribe([&](const store::CommitResult& result) {
      std::vector<std::string> paths;
      for (const auto& change : result.changes) paths.push_back(change.path.str());
      commits.push_back(std::move(paths));
    });
    c.act();
    subscription.reset();
    // The case passes if any single commit holds both a path under the cause prefix and every
    // earner's profile.
    bool together = false;
    for (const auto& paths : commits) {
      auto has = [&](const std::string& path) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
      };
      bool cause = std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        return path.starts_with(c.cause_prefix);
      });
      bool earners = std::all_of(c.earners.begin(), c.earners.end(),
                                 [&](const std::string& uid) { return has("users/" + uid); });
      together = together || (cause && earners);
    }
    EXPECT_TRUE(together) << c.name;
  }
  // The totals are 5 for a comment, 25 to each assignee of the finished task, and 100 for the
  // first published idea.
  EXPECT_EQ(number(doc("users/stranger"), "xp"), 5);
  EXPECT_EQ(number(doc("users/member"), "xp"), 25);
  EXPECT_EQ(number(doc("users/editor"), "xp"), 25);
  EXPECT_EQ(number(doc("users/other"), "xp"), 100);
}

}  // namespace
}  // namespace quillmere::testing
