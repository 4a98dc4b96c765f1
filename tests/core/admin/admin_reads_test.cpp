// The administration figures read from each store: the summary, idea health
// and user metrics read only the fields they use, and must answer exactly
// what they answer over the whole documents. The community below gives every
// field those computations read a value (of each stored form where they
// accept several), so a field left out of a read changes an answer.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "admin/admin_panel_reads.h"
#include "admin/analytics_idea_rows.h"
#include "admin/analytics_summary.h"
#include "admin/idea_health.h"
#include "admin/user_metrics.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/value_json.h"
#include "postgres_test_support.h"
#include "temp_dir.h"

namespace quillmere::testing {
namespace {

using store::Value;
using L = Value::List;
using M = Value::Map;

// Milliseconds in one day, used to step back from kNowMs by whole days.
constexpr std::int64_t kDayMs = 86'400'000;
// 2026-03-15T12:00:00Z
constexpr std::int64_t kNowMs = 1'773'576'000'000;

// Steps back `days` whole days from kNowMs, then multiplies by 1000 because store timestamps hold
// microseconds. For example, daysAgo(1) is (kNowMs − 86,400,000) × 1000 microseconds.
store::Timestamp daysAgo(std::int64_t days) {
  return store::Timestamp::fromMicros((kNowMs - days * kDayMs) * 1000);
}

// Writes every user, idea and analytics document through one batch and one commit, so each test
// reads the same world. Fields take several stored forms: createdAt is a timestamp, date-only text
// or full ISO text; flags is an integer and a double; one warning has a timestamp and one does
// not; detectedDomains holds a non-text entry. Events appear both inside a batch's "events" list
// and as single-event documents.
void seedCommunity(store::Store& store) {
  store::WriteBatch batch;
  // Captures the batch by reference, so each call only queues a write; nothing reaches the store
  // before the commit below.
  auto set = [&](std::string_view path, M data) {
    batch.set(store::DocumentPath::parse(path), std::move(data));
  };
  set("users/ada", {{"displayName", "Ada"},
                    {"email", "ada@example.org"},
                    {"role", "ic"},
                    {"createdAt", daysAgo(3)},
                    {"lastActiveAt", daysAgo(1)},
                    {"isAdmin", true},
                    {"flags", 2},
                    {"hasCompletedExecutorOnboarding", true},
                    {"bio", std::string(500, 'b')}});
  set("users/bo", {{"email", "bo@example.org"},
                   {"role", "executor"},
                   {"createdAt", "2026-02-10"},
                   {"lastActiveAt", "2026-01-01T00:00:00.000Z"},
                   {"isBanned", true},
                   {"warnings", L{M{{"message", "Be kind"}, {"timestamp", daysAgo(5)}}}}});
  set("users/cy", {{"displayName", "Cy"},
                   {"createdAt", daysAgo(40)},
                   {"isRestricted", true},
                   {"flags", 1.5},
                   {"hasCompletedExecutorOnboarding", false}});
  set("users/dee", {{"displayName", ""}, {"warnings", L{M{{"message", "Stop"}}}}});
  set("users/guest", {{"displayName", "Guest"},
                      {"isAnonymous", true},
                      {"createdAt", daysAgo(2)},
                      {"lastActiveAt", daysAgo(2)}});

  set("ideas/i1", {{"title", "Alpha"},
                   {"overview", std::string(2000, 'o')},
                   {"icUserId", "ada"},
                   {"executorIds", L{"bo", "cy", "ghost"}},
                   {"detectedDomains", L{"Tech", "Legal"}},
                   {"collaboratingIdeaIds", L{"i2"}},
                   {"progressStage", "MVP Development"},
                   {"progressPercentage", 35.5},
                   {"status", "active"},
                   {"isConfidential", true},
                   {"contributorInvolvement", true},
                   {"joinability", "invite-only"},
                   {"likes", L{"bo", "cy"}},
                   {"dislikes", L{"dee"}},
                   {"createdAt", daysAgo(90)},
                   {"lastActivityAt", daysAgo(2)}});
  set("ideas/i2", {{"title", ""},
                   {"icUserId", "ada"},
                   {"executorIds", L{"cy"}},
                   {"detectedDomains", L{}},
                   {"progressStage", "Initial Team Building"},
                   {"status", "archived"},
                   {"createdAt", "2026-02-20T10:00:00Z"}});
  set("ideas/i3", {{"title", "Guest's"}, {"icUserId", "guest"}, {"progressPercentage", 80}});
  set("ideas/i4", {{"title", "Delta"},
                   {"icUserId", "bo"},
                   {"progressStage", "Monetization"},
                   {"detectedDomains", L{"Tech", 7}},
                   {"status", "draft"},
                   {"createdAt", daysAgo(14)},
                   {"lastActivityAt", "2026-03-10"}});
  set("ideas/i5", {{"icUserId", "cy"}, {"executorIds", L{"ada", "bo", "dee"}}});

  set("analytics_events/b1",
      {{"createdAt", daysAgo(1)},
       {"events", L{M{{"eventType", "research_lab_accessed"}, {"ideaId", "i1"}},
                    M{{"eventType", "vision_studio_accessed"}, {"ideaId", "i1"}},
                    M{{"eventType", "research_lab_accessed"}, {"ideaId", "i4"}},
                    M{{"eventType", "team_workshop_accessed"}}}},
       {"batchSize", 4}});
  set("analytics_events/s1",
      {{"createdAt", daysAgo(2)}, {"eventType", "research_lab_accessed"}, {"ideaId", "i1"}});
  set("analytics_events/s2",
      {{"createdAt", daysAgo(3)}, {"eventType", "monetization_hub_accessed"}});
  // A single commit, so the whole community is present before any test reads.
  store.commit(batch);
}

// An unfiltered query that returns full documents. This is the reference input that the
// field-limited admin reads must match.
std::vector<store::Document> wholeDocuments(store::Store& store, std::string_view collection) {
  return store.query(store::Query{store::CollectionPath::parse(collection)});
}

// A named store factory. The name labels the instantiated tests and their output, and a null
// result from open means the backend is unavailable in this run.
struct Backend {
  std::string name;
  // Receives the fixture's temporary directory; the PostgreSQL factory ignores it.
  std::function<std::unique_ptr<store::Store>(const TempDir&)> open;
};

// gtest prints parameters through this overload, so failures name the backend instead of dumping
// its bytes.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

class AdminReads : public ::testing::TestWithParam<Backend> {
 protected:
  // Opens the store, then seeds it. When the store is null, seeding is skipped and every test
  // returns at its own null check.
  void SetUp() override {
    store_ = GetParam().open(dir_);
    if (!store_) return;  // skipped: no PostgreSQL in this run
    seedCommunity(*store_);
  }

  // Declared before store_, so it is built first and destroyed after store_; the directory holding
  // the SQLite file outlives the store.
  TempDir dir_;
  std::unique_ptr<store::Store> store_;
};

// Compares the field-limited readAndSummarise with summaryFigures over whole documents. Both are
// compared as JSON encodings, so any differing figure or order fails.
TEST_P(AdminReads, TheSummaryEqualsTheOneOverWholeDocuments) {
  if (!store_) return;
  // UTC offsets in minutes: none, five hours behind and ten hours ahead. They move the local day
  // and month boundaries that the time windows use.
  for (std::int64_t offset : {0, -300, 600}) {
    admin::SummaryClock clock{kNowMs, offset};
    auto expected =
        admin::summaryFigures(wholeDocuments(*store_, "users"), wholeDocuments(*store_, "ideas"),
                              wholeDocuments(*store_, "analytics_events"), clock);
    EXPECT_EQ(store::encodeJson(admin::readAndSummarise(*store_, clock)),
              store::encodeJson(expected))
        << "offset " << offset;
  }
  // A few figures by hand, so that both sides cannot be wrong together.
  auto summary = admin::readAndSummarise(*store_, {kNowMs, 0});
  // Five users are seeded, but the anonymous guest is left out; the banned and restricted users
  // still count.
  EXPECT_EQ(summary.find("totalUsers")->integer(), 4);
  // One vision_studio_accessed event, found inside batch b1.
  EXPECT_EQ(summary.find("visionStudioUsage")->integer(), 1);
  // Two research_lab_accessed events come from inside b1 and one from the single-event document
  // s1.
  EXPECT_EQ(summary.find("researchLabUsage")->integer(), 3);
  EXPECT_EQ(summary.find("monetizationHubUsage")->integer(), 1);
  // Only i1 has isConfidential set.
  EXPECT_EQ(summary.find("confidentialIdeas")->integer(), 1);
}

// Kept counts give the same summary, and stay right as users and ideas
// change after they were first read.
TEST_P(AdminReads, KeptCountsGiveTheSameSummaryAsCommitsGoOn) {
  // As in the other tests, a missing backend leaves store_ null and the test passes without
  // checks.
  if (!store_) return;
  // Carried across calls by pointer. The test only checks that reads with it agree with reads
  // without it.
  admin::KeptSummaryCounts kept;
  admin::SummaryClock clock{kNowMs, 0};
  // Each call compares a read using the kept counts against a fresh read without them; `when`
  // labels the failure.
  auto same = [&](const char* when) {
    EXPECT_EQ(store::encodeJson(admin::readAndSummarise(*store_, clock, &kept)),
              store::encodeJson(admin::readAndSummarise(*store_, clock)))
        << when;
  };
  // Here the kept counts start out untouched by any earlier read.
  same("first read");
  auto ideas = wholeDocuments(*store_, "ideas");
  auto users = wholeDocuments(*store_, "users");
  // The edits below index ideas[0], ideas[1] and users[0], so the test stops here if there are too
  // few.
  ASSERT_GE(ideas.size(), 2u);
  ASSERT_GE(users.size(), 1u);
  store::WriteBatch batch;
  // The whole map is copied and written back with set, so the fields that are not edited keep
  // their values.
  auto idea = ideas[0].data.map();
  idea["progressStage"] = "Launch";
  idea["isConfidential"] = true;
  batch.set(ideas[0].path, idea);
  // Removing an idea changes the idea totals that the kept counts must follow.
  batch.remove(ideas[1].path);
  auto user = users[0].data.map();
  // Marking the user anonymous takes them out of the user counts.
  user["isAnonymous"] = true;
  batch.set(users[0].path, user);
  // One commit, so the next read sees all three changes together.
  store_->commit(batch);
  same("after changes");
}

// Every sort and filter, read in pages of two from the store, gives the rows
// of the same request over whole documents in one page, and those rows are
// the summary's own rows for the same ideas.
TEST_P(AdminReads, IdeaRowPagesEqualTheRowsOverWholeDocuments) {
  if (!store_) return;
  // Events are left empty here because the rows compared below do not depend on them.
  auto users = wholeDocuments(*store_, "users");
  auto ideas = wholeDocuments(*store_, "ideas");
  auto summary = admin::summarise(users, ideas, {}, {kNowMs, 0});
  std::map<std::string, std::string> summary_rows;
  // Keyed by the first column, the idea id, so each paged row can be matched to the summary's row.
  for (const auto& row : summary.find("ideaRows")->list()) {
    summary_rows[row.list()[0].string()] = store::encodeJson(row);
  }
  // Each sort column in both directions, plus one search and one stage filter.
  std::vector<admin::IdeaRowsRequest> requests;
  for (auto column : admin::kIdeaRowSortColumns) {
    for (bool descending : {false, true}) {
      admin::IdeaRowsRequest request;
      request.sort_by = std::string(column);
      request.descending = descending;
      requests.push_back(request);
    }
  }
  admin::IdeaRowsRequest searched;
  // Upper case, so only a case-ignoring match finds the Tech ideas.
  searched.search = "TECH";
  requests.push_back(searched);
  admin::IdeaRowsRequest staged;
  // Selects ideas with no stored stage (i3 and i5), which rows show as "Unknown".
  staged.stage = "Unknown";
  staged.sort_by = "title";
  requests.push_back(staged);
  // Copied per loop, so the offset changes below do not leak into the stored requests.
  for (auto request : requests) {
    request.offset = 0;
    // One page of the largest size over whole documents is the reference; the five seeded ideas
    // fit in it.
    request.limit = admin::kMaxIdeaRowsPage;
    auto whole = admin::ideaRowsPage(users, ideas, request, kNowMs);
    L paged;
    request.limit = 2;
    // Five ideas need three pages of two. The cap of ten ends the loop if nextOffset never turns
    // null.
    for (int pages = 0; pages < 10; ++pages) {
      auto page = admin::readIdeaRowsPage(*store_, request, kNowMs);
      // Every page must report the total number of matches, not the number of rows on that page.
      EXPECT_EQ(page.find("total")->integer(), whole.find("total")->integer());
      for (const auto& row : page.find("rows")->list()) paged.push_back(row);
      if (page.find("nextOffset")->isNull()) break;
      request.offset = page.find("nextOffset")->integer();
    }
    // The pages joined in order must equal the reference rows exactly, with no repeat or gap.
    EXPECT_EQ(store::encodeJson(Value(paged)), store::encodeJson(*whole.find("rows")))
        << request.sort_by << (request.descending ? " desc" : " asc");
    // Each row must also match the summary's row for the same idea, so the table and the summary
    // agree column by column.
    for (const auto& row : paged) {
      EXPECT_EQ(store::encodeJson(row), summary_rows[row.list()[0].string()]);
    }
  }
}

TEST_P(AdminReads, IdeaHealthEqualsTheOneOverWholeDocuments) {
  if (!store_) return;
  // Counts research_lab_accessed events per idea id. i1 gets one from batch b1 and one from
  // document s1; i4 gets one.
  auto visits = admin::researchVisits(*store_);
  EXPECT_EQ(visits, (std::unordered_map<std::string, std::int64_t>{{"i1", 2}, {"i4", 1}}));
  // The reference uses the same visits, so only the idea and user reads are under test.
  auto expected = admin::ideaHealthRows(wholeDocuments(*store_, "ideas"),
                                        wholeDocuments(*store_, "users"), visits, kNowMs);
  EXPECT_EQ(store::encodeJson(admin::readIdeaHealth(*store_, kNowMs)), store::encodeJson(expected));
}

TEST_P(AdminReads, UserMetricsEqualTheOnesOverWholeDocuments) {
  if (!store_) return;
  auto expected = admin::userMetricsRows(wholeDocuments(*store_, "users"),
                                         wholeDocuments(*store_, "ideas"), kNowMs);
  auto metrics = admin::readUserMetrics(*store_, kNowMs);
  EXPECT_EQ(store::encodeJson(Value(metrics)), store::encodeJson(Value(expected)));
  // The management stats are computed from each metrics list, so a difference in the rows that the
  // stats read also shows up here.
  EXPECT_EQ(store::encodeJson(admin::userManagementStats(metrics, kNowMs)),
            store::encodeJson(admin::userManagementStats(expected, kNowMs)));
}

// SQLite gets a fresh database file inside each test's own temporary directory.
INSTANTIATE_TEST_SUITE_P(Sqlite, AdminReads,
                         ::testing::Values(Backend{
                             "Sqlite",
                             [](const TempDir& dir) -> std::unique_ptr<store::Store> {
                               return std::make_unique<store::SqliteStore>(dir.path() / "db");
                             }}),
                         [](const auto& info) { return info.param.name; });
// openPostgresStore may return null when no server is available; the tests then return early.
INSTANTIATE_TEST_SUITE_P(Postgres, AdminReads,
                         ::testing::Values(Backend{
                             "Postgres",
                             [](const TempDir&) -> std::unique_ptr<store::Store> {
                               return store::testing::openPostgresStore();
                             }}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillmere::testing
