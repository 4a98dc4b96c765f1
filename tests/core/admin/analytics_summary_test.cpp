// The summary's figures on small worlds whose answers are worked out by hand.
#include "admin/analytics_summary.h"

#include <gtest/gtest.h>

#include "core/profiles/iso_time.h"

namespace quillmere::testing {
namespace {

using store::Document;
using store::Value;

// Dereferences the parse result, so it is used only on well-formed literals.
store::Timestamp at(std::string_view iso) { return *core::parseIsoText(iso); }
std::int64_t ms(std::string_view iso) { return at(iso).micros() / 1000; }

Document doc(std::string_view path, Value::Map data) {
  return Document{store::DocumentPath::parse(path), Value(std::move(data))};
}

// Row `i` of the packed ideaRows, keyed by ideaRowColumns.
Value row(const Value& summary, std::size_t i) {
  // The packed row is zipped with the column names. The loop stops at the shorter list, so a
  // length mismatch fails the check above without reading out of range.
  const auto& names = summary.find("ideaRowColumns")->list();
  const auto& values = summary.find("ideaRows")->list().at(i).list();
  EXPECT_EQ(names.size(), values.size());
  Value::Map out;
  for (std::size_t c = 0; c < names.size() && c < values.size(); ++c)
    out[names[c].string()] = values[c];
  return out;
}

std::int64_t count(const Value& summary, std::string_view field) {
  return summary.find(field)->integer();
}

// Now is Sunday 2026-03-15 12:00 UTC: the week starts 03-08 12:00, this month
// on 03-01, last month on 02-01.
constexpr std::string_view kNow = "2026-03-15T12:00:00Z";

// u1 falls in this week, u2 in this month, u3 in last month, u4 in no window, and g1 is a guest.
// The ideas and events are chosen the same way, one case each.
class AnalyticsSummary : public ::testing::Test {
 protected:
  std::vector<Document> users{
      doc("users/u1", {{"displayName", "Ada"},
                       {"email", "ada@example.org"},
                       {"createdAt", at("2026-03-14T08:00:00Z")},
                       {"lastActiveAt", at("2026-03-14T08:00:00Z")}}),
      doc("users/u2", {{"displayName", "Bo"},
                       {"createdAt", "2026-03-02T00:00:00.000Z"},
                       {"lastActiveAt", at("2026-01-01T00:00:00Z")}}),
      doc("users/u3", {{"displayName", "Cy"}, {"createdAt", "2026-02-10"}}),
      doc("users/u4", {}),  // no creation time: counted, in no window
      doc("users/g1", {{"displayName", "Guest-g1"},
                       {"isAnonymous", true},
                       {"createdAt", at("2026-03-14T08:00:00Z")},
                       {"lastActiveAt", at("2026-03-14T08:00:00Z")}}),
  };
  std::vector<Document> ideas{
      doc("ideas/i1", {{"title", "Alpha"},
                       {"icUserId", "u1"},
                       {"progressStage", "MVP Development"},
                       {"detectedDomains", Value::List{"Tech", "Legal"}},
                       {"executorIds", Value::List{"u2", "u3"}},
                       {"collaboratingIdeaIds", Value::List{"i2"}},
                       {"status", "active"},
                       {"isConfidential", true},
                       {"progressPercentage", 35},
                       {"createdAt", at("2026-03-14T09:00:00Z")}}),
      doc("ideas/i2", {{"icUserId", "u1"},
                       {"progressStage", "Initial Team Building"},
                       {"detectedDomains", Value::List{}},
                       {"executorIds", Value::List{"u3"}},
                       {"collaboratingIdeaIds", Value::List{}},
                       {"status", "archived"},
                       {"contributorInvolvement", true},
                       {"joinability", "knock"},
                       {"createdAt", "2026-02-20T10:00:00Z"}}),
      doc("ideas/i3", {{"title", "Guest's"}, {"icUserId", "g1"}}),
      doc("ideas/i4", {{"title", "Delta"},
                       {"icUserId", "u2"},
                       {"progressStage", "Monetization"},
                       {"detectedDomains", Value::List{"Tech"}},
                       {"status", "draft"},
                       {"createdAt", at("2026-03-01T00:00:00Z")}}),
  };
  std::vector<Document> events{
      doc("analytics_events/b1",
          {{"events", Value::List{Value::Map{{"eventType", "vision_studio_accessed"}},
                                  Value::Map{{"eventType", "research_lab_accessed"}},
                                  Value::Map{{"eventType", "vision_studio_accessed"}},
                                  Value::Map{{"eventType", "idea_created"}}}},
           {"batchSize", 4}}),
      doc("analytics_events/s1", {{"eventType", "monetization_hub_accessed"}}),
  };

  // The UTC offset is zero, so the windows follow UTC.
  Value summarise() const { return admin::summarise(users, ideas, events, {ms(kNow), 0}); }
};

TEST_F(AnalyticsSummary, PeopleAndTimeWindows) {
  auto s = summarise();
  EXPECT_EQ(count(s, "totalUsers"), 4);                         // the guest counts nowhere
  EXPECT_EQ(count(s, "activeUsers"), 1);                        // u1 only within 30 days
  EXPECT_EQ(count(s, "newUsersThisWeek"), 1);                   // u1
  EXPECT_EQ(count(s, "newUsersThisMonth"), 2);                  // u1, u2
  EXPECT_DOUBLE_EQ(s.find("userGrowthRate")->number(), 100.0);  // L = 1 (u3), T = 2
  EXPECT_EQ(count(s, "totalIdeas"), 4);
  EXPECT_EQ(count(s, "ideasThisWeek"), 1);   // i1
  EXPECT_EQ(count(s, "ideasThisMonth"), 2);  // i1, i4 (at the month's first instant)

  // Thirty daily points, with index 29 as today. Counts are cumulative: index 0 already holds u3,
  // created earlier. The guest and the ideas with no creation time never appear, so both series
  // end at 3.
  const auto& users_over_time = s.find("userGrowthOverTime")->list();
  const auto& ideas_over_time = s.find("ideaGrowthOverTime")->list();
  ASSERT_EQ(users_over_time.size(), 30u);
  ASSERT_EQ(ideas_over_time.size(), 30u);
  struct Point {
    std::size_t index;
    std::string date;
    std::int64_t users, ideas;
  };
  for (const auto& p : std::vector<Point>{{0, "2026-02-14", 1, 0},
                                          {6, "2026-02-20", 1, 1},
                                          {15, "2026-03-01", 1, 2},
                                          {16, "2026-03-02", 2, 2},
                                          {28, "2026-03-14", 3, 3},
                                          {29, "2026-03-15", 3, 3}}) {
    SCOPED_TRACE(p.date);
    EXPECT_EQ(users_over_time[p.index].find("date")->string(), p.date);
    EXPECT_EQ(users_over_time[p.index].find("count")->integer(), p.users);
    EXPECT_EQ(ideas_over_time[p.index].find("date")->string(), p.date);
    EXPECT_EQ(ideas_over_time[p.index].find("count")->integer(), p.ideas);
  }
}

TEST_F(AnalyticsSummary, IdeaFiguresStagesDomainsTeamsAndContributors) {
  auto s = summarise();
  auto stages = s.find("ideasByStage");
  EXPECT_EQ(stages->find("MVP Development")->integer(), 1);
  EXPECT_EQ(stages->find("Initial Team Building")->integer(), 1);
  EXPECT_EQ(stages->find("Monetization")->integer(), 1);
  EXPECT_EQ(stages->find("Unknown")->integer(), 1);
  // The stage progression is expected to equal the per-stage counts.
  EXPECT_EQ(*s.find("stageProgression"), *stages);

  // Tech twice (i1, i4), Legal once; i2's empty list and i3's missing one are Uncategorized.
  const auto& distribution = s.find("domainDistribution")->list();
  // Percentages are shares of the five domain entries, not of the four ideas: 2/5 = 40, 2/5 = 40,
  // 1/5 = 20. Tech and Uncategorized tie at two, and Tech comes first in this expected order.
  ASSERT_EQ(distribution.size(), 3u);
  std::vector<std::tuple<std::string, std::int64_t, double>> expected{
      {"Tech", 2, 40.0}, {"Uncategorized", 2, 40.0}, {"Legal", 1, 20.0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(distribution[i].find("domain")->string(), std::get<0>(expected[i]));
    EXPECT_EQ(distribution[i].find("count")->integer(), std::get<1>(expected[i]));
    EXPECT_DOUBLE_EQ(distribution[i].find("percentage")->number(), std::get<2>(expected[i]));
  }

  EXPECT_DOUBLE_EQ(s.find("averageTeamSize")->number(), 1.5);  // 3 executors over 2 teams
  EXPECT_EQ(count(s, "ideasWithTeams"), 2);
  // i1 and i2 are the ideas with executors.
  EXPECT_EQ(count(s, "totalTeamFormations"), 2);
  // Only i1 lists a collaborating idea.
  EXPECT_EQ(count(s, "totalCollaborations"), 1);
  EXPECT_DOUBLE_EQ(s.find("averageIdeasPerUser")->number(), 1.0);  // 4 owned ideas, 4 users
  EXPECT_EQ(count(s, "activeIdeas"), 2);                           // i1 "active", i3 no status
  EXPECT_EQ(count(s, "ideasInProgress"), 3);  // all but i2 (a missing stage is in progress)
  EXPECT_EQ(count(s, "confidentialIdeas"), 1);
  EXPECT_EQ(count(s, "ideasWithContributorInvolvement"), 1);
  EXPECT_EQ(count(s, "readyToScaleIdeas"), 1);  // i4

  // Equal counts keep the order the owners were first met: g1 (i3) before u2 (i4).
  const auto& top = s.find("topContributors")->list();
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0], (Value::Map{{"name", "Ada"}, {"count", 2}}));
  // A guest owner is named "Unknown User" here, while the idea's row shows plain "Unknown".
  EXPECT_EQ(top[1], (Value::Map{{"name", "Unknown User"}, {"count", 1}}));
  EXPECT_EQ(top[2], (Value::Map{{"name", "Bo"}, {"count", 1}}));

  // Events inside batches and a single-event document both count.
  EXPECT_EQ(count(s, "visionStudioUsage"), 2);
  // The idea_created event in b1 counts towards none of the usage figures.
  EXPECT_EQ(count(s, "researchLabUsage"), 1);
  EXPECT_EQ(count(s, "teamWorkshopUsage"), 0);
  EXPECT_EQ(count(s, "monetizationHubUsage"), 1);
}

TEST_F(AnalyticsSummary, IdeaRowsFillTheirDefaults) {
  auto s = summarise();
  // The rows keep the order of the ideas as given.
  ASSERT_EQ(s.find("ideaRows")->list().size(), 4u);
  // joinsCount counts i1's two executors, and teamSize adds the owner to make 3. The integer
  // progress 35 shows as 35.0. Missing contributorInvolvement and joinability take false and
  // "open".
  EXPECT_EQ(row(s, 0), (Value::Map{{"id", "i1"},
                                   {"title", "Alpha"},
                                   {"creatorName", "Ada"},
                                   {"creatorEmail", "ada@example.org"},
                                   {"stage", "MVP Development"},
                                   {"domain", "Tech, Legal"},
                                   {"joinsCount", 2},
                                   {"teamSize", 3},
                                   {"progressPercentage", 35.0},
                                   {"status", "active"},
                                   {"createdAt", "2026-03-14T09:00:00.000Z"},
                                   {"isConfidential", true},
                                   {"contributorInvolvement", false},
                                   {"joinability", "open"}}));
  EXPECT_EQ(row(s, 1).find("title")->string(), "Untitled");
  EXPECT_EQ(row(s, 1).find("domain")->string(), "Uncategorized");
  // A stored joinability that is not "open" is shown as stored.
  EXPECT_EQ(row(s, 1).find("joinability")->string(), "knock");
  // A guest owner shows as "Unknown" with no e-mail but still makes the team one larger.
  EXPECT_EQ(row(s, 2), (Value::Map{{"id", "i3"},
                                   {"title", "Guest's"},
                                   {"creatorName", "Unknown"},
                                   {"creatorEmail", ""},
                                   {"stage", "Unknown"},
                                   {"domain", "Uncategorized"},
                                   {"joinsCount", 0},
                                   {"teamSize", 1},
                                   {"progressPercentage", 0},
                                   {"status", "active"},
                                   {"createdAt", "2026-03-15T12:00:00.000Z"},
                                   {"isConfidential", false},
                                   {"contributorInvolvement", false},
                                   {"joinability", "open"}}));
}

// With no users, ideas or events, every count is zero and every average or rate is 0.0 rather than
// a division by zero.
TEST(AnalyticsSummaryEdges, EmptyWorldHasZeroesNotDivisionsByZero) {
  auto s = admin::summarise({}, {}, {}, {ms(kNow), 0});
  for (auto field : {"totalUsers", "activeUsers", "totalIdeas", "ideasWithTeams"}) {
    EXPECT_EQ(count(s, field), 0) << field;
  }
  for (auto field : {"userGrowthRate", "averageTeamSize", "averageIdeasPerUser"}) {
    EXPECT_DOUBLE_EQ(s.find(field)->number(), 0.0) << field;
  }
  EXPECT_TRUE(s.find("domainDistribution")->list().empty());
  EXPECT_TRUE(s.find("topContributors")->list().empty());
}

// Two ideas, but no users and no executors: both averages stay 0.0. The missing domain lists make
// Uncategorized 100 percent.
TEST(AnalyticsSummaryEdges, IdeasWithoutUsersOrExecutorsAverageZero) {
  std::vector<Document> ideas{doc("ideas/a", {{"icUserId", "gone"}}), doc("ideas/b", {})};
  auto s = admin::summarise({}, ideas, {}, {ms(kNow), 0});
  EXPECT_DOUBLE_EQ(s.find("averageIdeasPerUser")->number(), 0.0);
  EXPECT_DOUBLE_EQ(s.find("averageTeamSize")->number(), 0.0);
  const auto& domains = s.find("domainDistribution")->list();
  ASSERT_EQ(domains.size(), 1u);
  EXPECT_EQ(domains[0].find("domain")->string(), "Uncategorized");
  EXPECT_DOUBLE_EQ(domains[0].find("percentage")->number(), 100.0);
}

// The rate is (T − L) / L × 100 over this month T and last month L; it is 100 when only L is zero
// and 0 when both are. For example, L = 4 and T = 2 give (2 − 4) / 4 × 100 = −50. Last month's
// final second still counts in L.
TEST(AnalyticsSummaryEdges, GrowthRateByLastMonthAndThisMonth) {
  struct Case {
    std::string name;
    std::vector<std::string> created;
    std::string now;
    std::int64_t offset_minutes;
    double rate;
  };
  // Builds users u0, u1 and so on, each with its createdAt stored as text.
  auto users = [](const std::vector<std::string>& created) {
    std::vector<Document> out;
    for (std::size_t i = 0; i < created.size(); ++i) {
      out.push_back(doc("users/u" + std::to_string(i), {{"createdAt", created[i]}}));
    }
    return out;
  };
  std::vector<Case> cases{
      {"L = 4, T = 2",
       {"2026-02-01T00:00:00Z", "2026-02-10T00:00:00Z", "2026-02-20T00:00:00Z",
        "2026-02-28T23:59:59Z", "2026-03-01T00:00:00Z", "2026-03-10T00:00:00Z"},
       std::string(kNow),
       0,
       -50.0},
      {"L = 2, T = 3",
       {"2026-02-05", "2026-02-06", "2026-03-02", "2026-03-03", "2026-03-04"},
       std::string(kNow),
       0,
       50.0},
      {"L = 0, T > 0",
       {"2026-01-31T23:00:00Z", "2026-03-05T00:00:00Z"},
       std::string(kNow),
       0,
       100.0},
      {"both 0", {"2025-12-01T00:00:00Z"}, std::string(kNow), 0, 0.0},
      // 02:00 UTC on March 1st is still February 28th in UTC-5: February is this
      // month there and January the last.
      {"local month",
       {"2026-01-15T00:00:00Z", "2026-02-15T00:00:00Z", "2026-02-16T00:00:00Z"},
       "2026-03-01T02:00:00Z",
       -300,
       100.0},
  };
  // Each case sets its own now and offset, and uses no ideas or events.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = admin::summarise(users(c.created), {}, {}, {ms(c.now), c.offset_minutes});
    EXPECT_DOUBLE_EQ(s.find("userGrowthRate")->number(), c.rate);
  }
}

}  // namespace
}  // namespace quillmere::testing
