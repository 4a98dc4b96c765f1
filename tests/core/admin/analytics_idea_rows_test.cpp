// The ideas table's pages on a small world whose orders are worked out by
// hand: each sort column both ways, the filters, the search and the paging.
#include "admin/analytics_idea_rows.h"

#include <gtest/gtest.h>

#include "core/profiles/iso_time.h"

namespace quillmere::testing {
namespace {

using store::Document;
using store::Value;
using L = Value::List;

// Turns ISO text into epoch milliseconds by dividing the parsed microseconds by 1000. It is used
// only on well-formed literals here.
std::int64_t ms(std::string_view iso) { return core::parseIsoText(iso)->micros() / 1000; }

Document doc(std::string_view path, Value::Map data) {
  return Document{store::DocumentPath::parse(path), Value(std::move(data))};
}

constexpr std::string_view kNow = "2026-03-15T12:00:00Z";

// Three users and four ideas. Names, stages, domains, team sizes and times are chosen so that each
// sort has a worked order, including deliberate ties.
class IdeaRowsPage : public ::testing::Test {
 protected:
  std::vector<Document> users{
      doc("users/ada", {{"displayName", "Ada"}, {"email", "ada@x.org"}}),
      doc("users/bo", {{"displayName", "bo"}, {"email", "bo@y.org"}}),
      doc("users/guest", {{"displayName", "Guest"}, {"isAnonymous", true}}),
  };
  // a3 has no title, stage, status or creation time. a4 has an empty owner id and a date-only
  // createdAt. a2 and a3 both have progress 10, stored once as an integer and once as a double.
  std::vector<Document> ideas{
      doc("ideas/a1", {{"title", "beta"},
                       {"icUserId", "ada"},
                       {"progressStage", "MVP Development"},
                       {"detectedDomains", L{"Tech"}},
                       {"executorIds", L{"bo"}},
                       {"progressPercentage", 50},
                       {"status", "active"},
                       {"createdAt", *core::parseIsoText("2026-03-01T00:00:00Z")}}),
      doc("ideas/a2", {{"title", "Alpha"},
                       {"icUserId", "bo"},
                       {"progressStage", "Launching"},
                       {"detectedDomains", L{}},
                       {"progressPercentage", 10},
                       {"status", "archived"},
                       {"createdAt", *core::parseIsoText("2026-03-10T00:00:00Z")}}),
      doc("ideas/a3", {{"title", ""},
                       {"icUserId", "guest"},
                       {"detectedDomains", L{"Legal", "Tech"}},
                       {"executorIds", L{"ada", "bo"}},
                       {"progressPercentage", 10.0}}),
      doc("ideas/a4",
          {{"title", "alpha"}, {"icUserId", ""}, {"status", "draft"}, {"createdAt", "2026-02-01"}}),
  };

  // Passing now gives an idea with no createdAt the current time.
  Value page(const admin::IdeaRowsRequest& request) {
    return admin::ideaRowsPage(users, ideas, request, ms(kNow));
  }
  // Column 0 of each packed row is the idea id.
  static std::vector<std::string> ids(const Value& page) {
    std::vector<std::string> out;
    for (const auto& row : page.find("rows")->list()) out.push_back(row.list()[0].string());
    return out;
  }
};

TEST_F(IdeaRowsPage, SortsFiltersAndSearchesOnTheServer) {
  // Traces: title ascending gives a2 "Alpha", a4 "alpha", a1 "beta", a3 "Untitled". creatorName
  // descending keeps a3 before a4, since both are "Unknown". teamSize puts a4, with its empty
  // owner id, below a2's team of one. createdAt descending starts with a3 at now and ends with
  // a4's date-only text.
  struct Case {
    std::string sort_by;
    bool descending;
    std::string search, stage, status;
    std::vector<std::string> expected;
  };
  // Texts ignore ASCII case first ("Alpha" and "alpha" then by bytes);
  // missing values sort as the row shows them ("Untitled", "Unknown", now).
  std::vector<Case> cases{
      {"title", false, "", "all", "all", {"a2", "a4", "a1", "a3"}},
      {"title", true, "", "all", "all", {"a3", "a1", "a4", "a2"}},
      {"creatorName", false, "", "all", "all", {"a1", "a2", "a3", "a4"}},
      {"creatorName", true, "", "all", "all", {"a3", "a4", "a2", "a1"}},
      {"domain", false, "", "all", "all", {"a3", "a1", "a2", "a4"}},
      {"stage", false, "", "all", "all", {"a2", "a1", "a3", "a4"}},
      {"status", true, "", "all", "all", {"a4", "a2", "a1", "a3"}},
      {"progressPercentage", true, "", "all", "all", {"a1", "a2", "a3", "a4"}},
      {"teamSize", false, "", "all", "all", {"a4", "a2", "a1", "a3"}},
      {"joinsCount", true, "", "all", "all", {"a3", "a1", "a2", "a4"}},
      {"createdAt", true, "", "all", "all", {"a3", "a2", "a1", "a4"}},
      {"createdAt", false, "", "all", "all", {"a4", "a1", "a2", "a3"}},
      {"createdAt", true, "", "Unknown", "all", {"a3", "a4"}},
      {"createdAt", true, "", "all", "active", {"a3", "a1"}},
      {"createdAt", true, "BO", "all", "all", {"a2"}},
      {"title", false, "tech", "all", "all", {"a1", "a3"}},
      {"title", false, "@X.ORG", "all", "all", {"a1"}},
      {"title", false, "nothing", "all", "all", {}},
  };
  // "BO" matches only a2, whose owner is bo; a1 and a3 list bo as an executor yet do not match.
  // "@X.ORG" matches only the e-mail of a1's owner. A status filter of "active" takes a3 too,
  // because its missing status shows as active.
  for (const auto& c : cases) {
    admin::IdeaRowsRequest request;
    request.sort_by = c.sort_by;
    request.descending = c.descending;
    request.search = c.search;
    request.stage = c.stage;
    request.status = c.status;
    auto answer = page(request);
    EXPECT_EQ(ids(answer), c.expected) << c.sort_by << " " << c.descending << " '" << c.search
                                       << "' " << c.stage << " " << c.status;
    // The default limit holds all four ideas, so the total equals the number of expected ids.
    EXPECT_EQ(answer.find("total")->integer(), static_cast<std::int64_t>(c.expected.size()));
  }
}

// In title order (a2, a4, a1, a3), nextOffset is offset plus the rows returned while rows remain,
// and null at the end. An offset past the end gives no rows, but the total stays 4.
TEST_F(IdeaRowsPage, PagesFollowOneAnotherWithoutRepeatsOrGaps) {
  struct Case {
    std::int64_t offset, limit;
    std::vector<std::string> expected;
    Value next;
  };
  std::vector<Case> cases{
      {0, 3, {"a2", "a4", "a1"}, Value(3)},      {3, 3, {"a3"}, Value()}, {2, 1, {"a1"}, Value(3)},
      {0, 4, {"a2", "a4", "a1", "a3"}, Value()}, {10, 3, {}, Value()},
  };
  for (const auto& c : cases) {
    admin::IdeaRowsRequest request;
    request.sort_by = "title";
    request.descending = false;
    request.offset = c.offset;
    request.limit = c.limit;
    auto answer = page(request);
    EXPECT_EQ(ids(answer), c.expected) << c.offset << "+" << c.limit;
    EXPECT_EQ(*answer.find("nextOffset"), c.next) << c.offset << "+" << c.limit;
    EXPECT_EQ(answer.find("total")->integer(), 4);
  }
}

// In descending title order a3 comes first, because it shows "Untitled".
TEST_F(IdeaRowsPage, RowsShowTheDefaultsOfMissingFields) {
  admin::IdeaRowsRequest request;
  request.sort_by = "title";
  request.descending = true;
  request.limit = 1;
  auto answer = page(request);
  ASSERT_EQ(answer.find("rows")->list().size(), 1u);
  const auto& columns = answer.find("columns")->list();
  const auto& values = answer.find("rows")->list()[0].list();
  Value::Map row;
  // Zips the column names with the row's values, so the comparison names each default.
  for (std::size_t c = 0; c < columns.size(); ++c) row[columns[c].string()] = values.at(c);
  // The guest owner's idea: no title, stage or creation time of its own.
  EXPECT_EQ(row, (Value::Map{{"id", "a3"},
                             {"title", "Untitled"},
                             {"creatorName", "Unknown"},
                             {"creatorEmail", ""},
                             {"stage", "Unknown"},
                             {"domain", "Legal, Tech"},
                             {"joinsCount", 2},
                             {"teamSize", 3},
                             {"progressPercentage", 10.0},
                             {"status", "active"},
                             {"createdAt", "2026-03-15T12:00:00.000Z"},
                             {"isConfidential", false},
                             {"contributorInvolvement", false},
                             {"joinability", "open"}}));
}

}  // namespace
}  // namespace quillmere::testing
