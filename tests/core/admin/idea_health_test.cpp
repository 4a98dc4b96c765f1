// The health classes and the user metrics computed from documents: each rule
// at its boundaries, the fallbacks for missing fields and the row order.
#include "admin/idea_health.h"

#include <gtest/gtest.h>

#include <map>

#include "admin/user_metrics.h"

namespace quillmere {
namespace {

using store::Document;
using store::Value;

// One day in milliseconds, 24 × 60 × 60 × 1000 = 86,400,000; every time in this file is
// milliseconds since the epoch.
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;
// Every age below is measured back from this fixed instant, so the expected day counts do not
// depend on the clock.
constexpr std::int64_t kNow = 1'780'000'000'000;  // a fixed "now"

// The last segment of the path is what the rows report as the id, so "ideas/hot" shows up as
// ideaId "hot".
Document doc(std::string_view path, Value::Map data) {
  return Document{store::DocumentPath::parse(path), std::move(data)};
}

Value at(std::int64_t ms) { return store::Timestamp::fromMicros(ms * 1000); }

// A row of a {columns, rows} table as a map from column to value.
std::map<std::string, Value> rowOf(const Value& table, std::size_t index) {
  // Pairs the i-th column name with the i-th cell of the chosen row, so the row must have at least
  // as many cells as there are columns.
  std::map<std::string, Value> out;
  const auto& columns = table.find("columns")->list();
  const auto& cells = table.find("rows")->list().at(index).list();
  for (std::size_t i = 0; i < columns.size(); ++i) out[columns[i].string()] = cells[i];
  return out;
}

// Read together, the cases put level 8 at 0–1 idle days, 5 at 2–3, 3 at 4–7 and 0 from 8. Status
// is dead from 30 days and struggling from 8 to 29 days, whatever the team size. Below that it is
// high-potential only when the level is at least 5 and there are at least two executors; otherwise
// it is healthy.
TEST(IdeaHealth, ClassesAtEachBoundaryOfIdleDaysAndTeamSize) {
  struct Case {
    std::int64_t days;
    std::size_t executors;
    int level;
    std::string_view status;
  };
  const Case cases[] = {
      {0, 2, 8, "high-potential"}, {1, 2, 8, "high-potential"}, {1, 1, 8, "healthy"},
      {2, 2, 5, "high-potential"}, {2, 1, 5, "healthy"},        {3, 2, 5, "high-potential"},
      {3, 0, 5, "healthy"},        {4, 2, 3, "healthy"},        {6, 5, 3, "healthy"},
      {7, 2, 3, "healthy"},  // level 3 is not below 3, and 7 days is not fewer than 7
      {8, 2, 0, "struggling"},     {8, 9, 0, "struggling"},     {29, 0, 0, "struggling"},
      {30, 0, 0, "dead"},          {30, 5, 0, "dead"},          {999, 3, 0, "dead"},
  };
  for (const auto& c : cases) {
    // Labels any failing expectation with its case, because the loop body alone does not say which
    // row of the table failed.
    SCOPED_TRACE(std::to_string(c.days) + " days, " + std::to_string(c.executors) + " executors");
    EXPECT_EQ(admin::teamActivityLevel(c.days), c.level);
    EXPECT_EQ(admin::healthStatus(c.days, c.executors), c.status);
  }
}

// The difference is floored. One millisecond short of a day gives 0, and exactly 30 days gives 30,
// the first idle count that counts as dead.
TEST(IdeaHealth, DaysAreWholeDaysRoundedDown) {
  EXPECT_EQ(admin::wholeDaysBetween(kNow - kDay + 1, kNow), 0);
  EXPECT_EQ(admin::wholeDaysBetween(kNow - kDay, kNow), 1);
  EXPECT_EQ(admin::wholeDaysBetween(kNow - 30 * kDay + 1, kNow), 29);
  EXPECT_EQ(admin::wholeDaysBetween(kNow - 30 * kDay, kNow), 30);
}

TEST(IdeaHealth, RowsFromDocumentsWithTheirFallbacksAndOrder) {
  // Ada has only a name. Bo has only an e-mail and a finished onboarding flag. Cy has neither an
  // e-mail nor the flag.
  std::vector<Document> users{
      doc("users/ada", {{"displayName", "Ada"}}),
      doc("users/bo", {{"email", "bo@x.io"}, {"hasCompletedExecutorOnboarding", true}}),
      doc("users/cy", {{"displayName", "Cy"}}),
  };
  std::vector<Document> ideas{
      // Activity wins over creation; 2 days idle with two executors.
      doc("ideas/hot", {{"title", "Hot"},
                        {"icUserId", "ada"},
                        {"executorIds", Value::List{"bo", "cy", "ghost"}},
                        {"lastActivityAt", at(kNow - 2 * kDay)},
                        {"createdAt", at(kNow - 90 * kDay)},
                        {"detectedDomains", Value::List{"Tech", "Legal"}},
                        {"likes", Value::List{"bo", "cy"}},
                        {"dislikes", Value::List{"ada"}}}),
      // Neither date: dead, 999 days, never active. No owner.
      doc("ideas/never", {{"executorIds", Value::List{}}}),
      // Created long ago, stored as an ISO date; owner known by e-mail only.
      doc("ideas/old", {{"title", "Old"}, {"icUserId", "bo"}, {"createdAt", "2026-04-01"}}),
      doc("ideas/idle", {{"title", "Idle"},
                         {"icUserId", "nobody"},
                         {"status", "archived"},
                         {"createdAt", at(kNow - 10 * kDay)}}),
  };
  // Visits are keyed by idea id; the 4 for "hot" comes back as its researchLabActivity.
  std::unordered_map<std::string, std::int64_t> visits{{"hot", 4}};
  auto table = admin::ideaHealthRows(ideas, users, visits, kNow);
  // Stops the test before rowOf indexes rows that would not exist.
  ASSERT_EQ(table.find("rows")->list().size(), 4u);

  // Dead first, the longest idle first among them; then struggling, then high-potential.
  std::vector<std::string> order;
  // "never" comes first because its fallback of 999 idle days beats the idle count of "old". Then
  // come struggling "idle" (10 days) and high-potential "hot".
  for (std::size_t i = 0; i < 4; ++i) order.push_back(rowOf(table, i)["ideaId"].string());
  // The idle days of "old" come from a date string, so the test asks only that they reach the dead
  // range.
  auto old_days = rowOf(table, 1)["daysSinceLastActivity"].integer();
  EXPECT_GE(old_days, 30);
  EXPECT_EQ(order, (std::vector<std::string>{"never", "old", "idle", "hot"}));

  // "never" has no title, dates, team, owner, stage or domains, so each of those fields shows its
  // fallback.
  auto never = rowOf(table, 0);
  EXPECT_EQ(never["title"].string(), "Untitled");
  EXPECT_EQ(never["healthStatus"].string(), "dead");
  EXPECT_TRUE(never["lastActiveDate"].isNull());
  EXPECT_EQ(never["daysSinceLastActivity"].integer(), 999);
  EXPECT_EQ(never["teamSize"].integer(), 0);
  EXPECT_EQ(never["creatorName"].string(), "Unknown");
  EXPECT_EQ(never["progressStage"].string(), "Unknown");
  EXPECT_EQ(never["domain"].string(), "Uncategorized");

  // Without a display name the creator is shown by e-mail. "idle" names an owner that no user
  // document matches, so its creator is "Unknown".
  EXPECT_EQ(rowOf(table, 1)["creatorName"].string(), "bo@x.io");
  EXPECT_EQ(rowOf(table, 2)["healthStatus"].string(), "struggling");
  EXPECT_EQ(rowOf(table, 2)["creatorName"].string(), "Unknown");

  auto hot = rowOf(table, 3);
  EXPECT_EQ(hot["healthStatus"].string(), "high-potential");
  // lastActivityAt (2 days ago) is used instead of createdAt (90 days ago), so the idea is idle
  // for 2 days, at level 5.
  EXPECT_EQ(hot["lastActiveDate"].integer(), kNow - 2 * kDay);
  EXPECT_EQ(hot["teamActivityLevel"].integer(), 5);
  // All three listed executor ids count, "ghost" included. Team size is those 3 plus the owner,
  // which gives 4.
  EXPECT_EQ(hot["numberOfExecutors"].integer(), 3);
  EXPECT_EQ(hot["teamSize"].integer(), 4);
  // Cy has not finished onboarding; the unknown "ghost" is not counted.
  EXPECT_EQ(hot["uncompletedOnboardingSteps"], Value(Value::List{"1 executor(s) need onboarding"}));
  EXPECT_EQ(hot["researchLabActivity"].integer(), 4);
  // Two likes plus one dislike give an engagement of 3.
  EXPECT_EQ(hot["publicSquareEngagement"].integer(), 3);
  EXPECT_EQ(hot["filesUploaded"].integer(), 0);
  // The detected domains are joined with ", " in stored order.
  EXPECT_EQ(hot["domain"].string(), "Tech, Legal");
  EXPECT_EQ(hot["creatorName"].string(), "Ada");
}

// Pages of one class, or of all, follow the whole table's order; each page
// counts every class.
TEST(IdeaHealth, PagesOfAClassInTheTablesOrder) {
  // Every idea below is owned by Ada, so only idle time decides the class.
  std::vector<Document> users{doc("users/ada", {{"displayName", "Ada"}})};
  std::vector<Document> ideas;
  // Idle 40, 35, 10, 31 and 0 days (none with executors): dead, dead,
  // struggling, dead, healthy... the ids keep equal idle times in order.
  for (auto [id, days] : std::vector<std::pair<std::string, std::int64_t>>{
           {"a", 40}, {"b", 35}, {"c", 10}, {"d", 31}, {"e", 0}, {"f", 35}}) {
    // With no executors, nothing can be high-potential. The whole order is a, b, f, d (dead), then
    // c (struggling), then e (healthy). b and f are both 35 days, and b stays first as in the
    // input.
    ideas.push_back(
        doc("ideas/" + id, {{"icUserId", "ada"}, {"lastActivityAt", at(kNow - days * kDay)}}));
  }
  struct Case {
    std::string status;
    std::int64_t offset, limit;
    std::vector<std::string> expected;
    Value next;
    std::int64_t total;
  };
  // nextOffset is offset + limit while rows remain, and null otherwise. For example, offset 2
  // limit 2 of 6 gives 4, while offset 4 limit 2 reaches the end. An offset past the only healthy
  // row gives an empty page whose total is still 1.
  std::vector<Case> cases{
      {"all", 0, 2, {"a", "b"}, Value(2), 6},    {"all", 2, 2, {"f", "d"}, Value(4), 6},
      {"all", 4, 2, {"c", "e"}, Value(), 6},     {"dead", 0, 10, {"a", "b", "f", "d"}, Value(), 4},
      {"dead", 3, 1, {"d"}, Value(), 4},         {"struggling", 0, 10, {"c"}, Value(), 1},
      {"high-potential", 0, 10, {}, Value(), 0}, {"healthy", 5, 10, {}, Value(), 1},
  };
  for (const auto& c : cases) {
    admin::IdeaHealthPageRequest request;
    request.health_status = c.status;
    request.offset = c.offset;
    request.limit = c.limit;
    auto page = admin::ideaHealthPage(ideas, users, {}, kNow, request);
    std::vector<std::string> ids;
    // The first cell of each row is the idea id.
    for (const auto& row : page.find("rows")->list()) ids.push_back(row.list()[0].string());
    EXPECT_EQ(ids, c.expected) << c.status << " " << c.offset;
    EXPECT_EQ(*page.find("nextOffset"), c.next) << c.status << " " << c.offset;
    EXPECT_EQ(page.find("total")->integer(), c.total) << c.status;
    // The counts always cover all six ideas, whatever class or page was asked for.
    EXPECT_EQ(
        *page.find("counts"),
        Value(Value::Map{
            {"all", 6}, {"dead", 4}, {"struggling", 1}, {"healthy", 1}, {"high-potential", 0}}));
  }
  // A page's rows are the whole table's rows at the same places.
  admin::IdeaHealthPageRequest middle;
  middle.offset = 2;
  middle.limit = 3;
  // A request left at its defaults apart from offset and limit is compared with the full table
  // shifted by two.
  auto page = admin::ideaHealthPage(ideas, users, {}, kNow, middle);
  auto table = admin::ideaHealthRows(ideas, users, {}, kNow);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(page.find("rows")->list()[i], table.find("rows")->list()[i + 2]);
  }
}

// Rows follow the order of the user documents, and status is checked with banned above restricted
// above warned above active.
TEST(UserMetrics, PowerUsersAbandonedIdeasAndModerationStatus) {
  std::vector<Document> users{
      doc("users/owner3", {{"displayName", "Three"}, {"lastActiveAt", at(kNow - kDay)}}),
      doc("users/owner2", {{"createdAt", at(kNow - 31 * kDay)}}),
      doc("users/joiner5", {{"isBanned", true},
                            {"warnings", Value::List{Value::Map{{"message", "m"}}}},
                            {"lastActiveAt", at(kNow - 30 * kDay)}}),
      doc("users/joiner4", {{"isRestricted", true}, {"warnings", Value::List{Value::Map{}}}}),
      doc("users/warned", {{"warnings", Value::List{Value::Map{}}}, {"flags", 2}}),
  };
  std::vector<Document> ideas;
  // Adds the owner and executor list to whatever date fields the case passes in.
  auto idea = [&](std::string id, std::string owner, Value::List executors, Value::Map dates) {
    dates["icUserId"] = owner;
    dates["executorIds"] = std::move(executors);
    ideas.push_back(doc("ideas/" + id, std::move(dates)));
  };
  // Abandonment is decided by the latest date. "a" (activity 31 days ago) and "e" (created 30 days
  // and 1 ms ago) count as abandoned. "b" (29 days), "c" (no date) and "d" (recent activity
  // despite an old creation) do not.
  idea("a", "owner3", {"joiner5", "joiner4"}, {{"lastActivityAt", at(kNow - 31 * kDay)}});
  idea("b", "owner3", {"joiner5", "joiner4"}, {{"createdAt", at(kNow - 29 * kDay)}});
  idea("c", "owner3", {"joiner5", "joiner4"}, {});  // no date: never abandoned
  idea("d", "owner2", {"joiner5", "joiner4"},
       {{"createdAt", at(kNow - 40 * kDay)}, {"lastActivityAt", at(kNow - kDay)}});
  idea("e", "owner2", {"joiner5"}, {{"createdAt", at(kNow - 30 * kDay - 1)}});

  auto table = admin::userMetricsRows(users, ideas, kNow);
  Value metrics = table;
  struct Expected {
    std::string_view uid;
    std::int64_t ideas, joined, abandoned;
    bool power, returning;
    std::string_view status;
  };
  // Here 3 owned ideas or 5 joined teams make a power user, and 2 owned or 4 joined do not.
  // joiner5 is in all five executor lists and joiner4 in four.
  const Expected expected[] = {
      {"owner3", 3, 0, 1, true, true, "active"},        {"owner2", 2, 0, 1, false, false, "active"},
      {"joiner5", 0, 5, 0, true, true, "banned"},  // banned wins over warnings
      {"joiner4", 0, 4, 0, false, false, "restricted"}, {"warned", 0, 0, 0, false, false, "warned"},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(std::string(e.uid));
    auto row = rowOf(metrics, i);
    EXPECT_EQ(row["userId"].string(), e.uid);
    EXPECT_EQ(row["numberOfIdeas"].integer(), e.ideas);
    EXPECT_EQ(row["teamParticipation"].integer(), e.joined);
    EXPECT_EQ(row["abandonedIdeasCount"].integer(), e.abandoned);
    EXPECT_EQ(row["hasAbandonedIdeas"].boolean(), e.abandoned > 0);
    EXPECT_EQ(row["isPowerUser"].boolean(), e.power);
    EXPECT_EQ(row["isReturningUser"].boolean(), e.returning);
    EXPECT_EQ(row["status"].string(), e.status);
  }
  // joiner4 has no dates, so createdAt falls back to kNow and lastActiveAt stays null.
  auto undated = rowOf(metrics, 3);
  EXPECT_EQ(undated["displayName"].string(), "Unknown");
  EXPECT_EQ(undated["email"].string(), "No email");
  EXPECT_EQ(undated["role"].string(), "unknown");
  EXPECT_EQ(undated["createdAt"].integer(), kNow);
  EXPECT_TRUE(undated["lastActiveAt"].isNull());
  // owner2 has no lastActiveAt, so its creation time is reported in that field.
  EXPECT_EQ(rowOf(metrics, 1)["lastActiveAt"].integer(), kNow - 31 * kDay) << "createdAt stands in";
  EXPECT_EQ(rowOf(metrics, 4)["flags"].integer(), 2);

  // The stats are computed from the rows already built. activeUsers counts the two rows with
  // status "active", and each moderation count matches one row.
  auto stats = admin::userManagementStats(table, kNow);
  const std::pair<std::string_view, std::int64_t> counts[] = {{"totalUsers", 5},
                                                              {"activeUsers", 2},
                                                              {"returningUsers", 2},
                                                              {"powerUsers", 2},
                                                              {"usersWithAbandonedIdeas", 2},
                                                              {"bannedUsers", 1},
                                                              {"restrictedUsers", 1},
                                                              {"warnedUsers", 1}};
  for (const auto& [name, count] : counts) EXPECT_EQ(stats.find(name)->integer(), count) << name;
}

// Pages of the users a filter and search keep, in the users' order, with the
// figures over everyone equal to userManagementStats over the whole table.
TEST(UserMetrics, PagesOfTheFilteredUsersWithTheFiguresOfAll) {
  // Three ideas idle for 40 days make "a" both a power user and one with abandoned ideas. "b" is
  // banned, "c" is warned, and "d" is active with only a creation date.
  std::vector<Document> users{
      doc("users/a", {{"displayName", "Ana Power"}, {"lastActiveAt", at(kNow - kDay)}}),
      doc("users/b", {{"displayName", "Bo"}, {"email", "BO@x.io"}, {"isBanned", true}}),
      doc("users/c", {{"email", "cy@x.io"}, {"warnings", Value::List{Value::Map{}}}}),
      doc("users/d", {{"displayName", "Dee"}, {"createdAt", at(kNow - 2 * kDay)}}),
  };
  std::vector<Document> ideas;
  for (int i = 0; i < 3; ++i) {
    ideas.push_back(doc("ideas/p" + std::to_string(i),
                        {{"icUserId", "a"}, {"lastActivityAt", at(kNow - 40 * kDay)}}));
  }
  struct Case {
    std::string filter, search;
    std::int64_t offset, limit;
    std::vector<std::string> expected;
    std::int64_t total;
    Value next;
  };
  std::vector<Case> cases{
      {"all", "", 0, 3, {"a", "b", "c"}, 4, Value(3)},
      {"all", "", 3, 3, {"d"}, 4, Value()},
      {"active", "", 0, 10, {"a", "d"}, 2, Value()},
      {"power", "", 0, 10, {"a"}, 1, Value()},
      {"abandoned", "", 0, 10, {"a"}, 1, Value()},
      {"banned", "", 0, 10, {"b"}, 1, Value()},
      {"warned", "", 0, 10, {"c"}, 1, Value()},
      {"all", "  bo@X ", 0, 10, {"b"}, 1, Value()},
      // A user without a name shows (and is found) as "Unknown".
      {"all", "unknown", 0, 10, {"c"}, 1, Value()},
      {"active", "dee", 0, 10, {"d"}, 1, Value()},
      {"banned", "dee", 0, 10, {}, 0, Value()},
  };
  // This full table is the reference for every page's rows and stats.
  auto whole = admin::userMetricsRows(users, ideas, kNow);
  for (const auto& c : cases) {
    admin::UserMetricsPageRequest request{c.filter, c.search, c.offset, c.limit, true};
    auto page = admin::userMetricsPage(users, ideas, kNow, request);
    std::vector<std::string> ids;
    for (const auto& row : page.at("rows").list()) {
      ids.push_back(row.list()[0].string());
      // The same cells as the whole table's row of that user.
      bool same = false;
      // Each paged row must equal some row of the full table cell for cell, so paging never
      // changes a row.
      for (const auto& other : whole.at("rows").list()) same = same || other == row;
      EXPECT_TRUE(same) << row.list()[0].string();
    }
    EXPECT_EQ(ids, c.expected) << c.filter << " '" << c.search << "' " << c.offset;
    EXPECT_EQ(page.at("total").integer(), c.total) << c.filter << " '" << c.search << "'";
    EXPECT_EQ(page.at("nextOffset"), c.next) << c.filter << " " << c.offset;
    // The stats describe everyone whatever the filter, search or page.
    EXPECT_EQ(page.at("stats"), admin::userManagementStats(whole, kNow));
  }
}

}  // namespace
}  // namespace quillmere
