// recordAnalyticsEvents and getComprehensiveAnalytics through the backend, on
// SQLite and on PostgreSQL: what is stored, what is refused, who may read.
#include <gtest/gtest.h>

#include <chrono>

#include "ops_fixture.h"
#include "platform/store/value_json.h"
#include "postgres_test_support.h"

namespace quillmere::testing {
namespace {

using store::Value;
using namespace store::testing;

// Sets eventType in the extra fields, replacing any eventType already there.
Value event(std::string_view type, Value::Map extra = {}) {
  extra["eventType"] = type;
  return extra;
}

// The request shape recordAnalyticsEvents takes: a map whose "events" list holds the events.
Value batchOf(Value::List events) { return Value::Map{{"events", std::move(events)}}; }

class AnalyticsOperations : public OpsFixture {
 protected:
  // startStore is virtual, so the PostgreSQL subclass swaps in its backend. When that start skips
  // the test, nothing is seeded.
  void SetUp() override {
    startStore();
    if (IsSkipped()) return;
    for (const char* uid : {"ada", "bo", "banned", "admin"}) {
      seed(std::string("users/") + uid,
           {{"displayName", uid}, {"createdAt", store::Timestamp::now()}});
    }
    // users/banned is seeded again so that it carries isBanned, which the "banned" refusal case
    // relies on.
    seed("users/banned", {{"displayName", "Banned"}, {"isBanned", true}});
  }
  virtual void startStore() { startBackend(); }

  // Reads the analytics documents straight from the store, past the API's permission checks.
  std::vector<Value> storedBatches() {
    std::vector<Value> out;
    for (const auto& doc :
         backend_->store().query(store::Query{store::CollectionPath::parse("analytics_events")})) {
      out.push_back(doc.data);
    }
    return out;
  }

  void recordsABatchInTheCallersName() {
    auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // The first event's time is five seconds old and believable. The second claims 12 ms after the
    // epoch. The third carries no optional field.
    ok("recordAnalyticsEvents",
       batchOf({event("team_workshop_accessed",
                      {{"userId", "ada"}, {"ideaId", "idea1"}, {"timestamp", now_ms - 5000}}),
                event("idea_created", {{"metadata", Value::Map{{"domain", "Tech"}}},
                                       {"timestamp", 12}}),  // an unbelievable clock
                event("research_lab_accessed")}),
       as("ada"));
    auto batches = storedBatches();
    // The whole call is kept as a single batch document.
    ASSERT_EQ(batches.size(), 1u);
    const auto& batch = batches[0];
    EXPECT_EQ(batch.find("batchSize")->integer(), 3);
    EXPECT_EQ(batch.find("createdAt")->type(), Value::Type::kTimestamp);
    const auto& events = batch.find("events")->list();
    ASSERT_EQ(events.size(), 3u);
    // Events that gave no userId are also stored in the caller's name.
    for (const auto& stored : events) EXPECT_EQ(stored.find("userId")->string(), "ada");
    EXPECT_EQ(events[0].find("eventType")->string(), "team_workshop_accessed");
    EXPECT_EQ(events[0].find("ideaId")->string(), "idea1");
    // The believable client time is kept, converted from milliseconds to a microsecond timestamp.
    EXPECT_EQ(events[0].find("timestamp")->timestamp().micros() / 1000, now_ms - 5000);
    // Missing metadata is stored as an empty map.
    EXPECT_EQ(events[0].find("metadata")->map().size(), 0u);
    EXPECT_EQ(events[1].find("metadata")->find("domain")->string(), "Tech");
    EXPECT_EQ(events[1].find("ideaId"), nullptr);
    // The unbelievable time is replaced by one within a minute of the server's now.
    EXPECT_GT(events[1].find("timestamp")->timestamp().micros() / 1000, now_ms - 60'000);
  }

  void summaryForAdministratorsOnly() {
    seed("ideas/i1", {{"title", "Alpha"},
                      {"icUserId", "ada"},
                      {"executorIds", Value::List{"bo"}},
                      {"detectedDomains", Value::List{"Tech", "Legal"}},
                      {"progressStage", "Monetization"},
                      {"createdAt", store::Timestamp::now()}});
    seed("ideas/i2", {{"title", "Beta"}, {"icUserId", "ada"}});
    ok("recordAnalyticsEvents",
       batchOf({event("vision_studio_accessed"), event("vision_studio_accessed"),
                event("monetization_hub_accessed")}),
       as("bo"));
    auto summary =
        ok("getComprehensiveAnalytics", Value::Map{{"utcOffsetMinutes", 60}}, asAdmin("admin"));
    // All four seeded users count, the banned one included.
    EXPECT_EQ(summary.find("totalUsers")->integer(), 4);
    EXPECT_EQ(summary.find("totalIdeas")->integer(), 2);
    // i1 was created now; i2 has no createdAt and falls in no window.
    EXPECT_EQ(summary.find("ideasThisWeek")->integer(), 1);
    // Only i1 is at the Monetization stage.
    EXPECT_EQ(summary.find("readyToScaleIdeas")->integer(), 1);
    EXPECT_EQ(summary.find("visionStudioUsage")->integer(), 2);
    EXPECT_EQ(summary.find("monetizationHubUsage")->integer(), 1);
    // Only i1 has executors, and it has one.
    EXPECT_DOUBLE_EQ(summary.find("averageTeamSize")->number(), 1.0);
    const auto& top = summary.find("topContributors")->list();
    ASSERT_EQ(top.size(), 1u);
    // ada owns both ideas, and her seeded display name is her id.
    EXPECT_EQ(top[0], (Value::Map{{"name", "ada"}, {"count", 2}}));
    // The table's rows come in pages of their own, sorted and filtered here.
    EXPECT_EQ(summary.find("ideaRows"), nullptr);
    // Sorted by title, one row per page: "Alpha" comes first, the total is 2 and the next page
    // starts at 1.
    auto page =
        ok("getAnalyticsIdeaRows",
           Value::Map{{"sortBy", "title"}, {"direction", "asc"}, {"limit", 1}}, asAdmin("admin"));
    ASSERT_EQ(page.find("rows")->list().size(), 1u);
    EXPECT_EQ(page.find("rows")->list()[0].list()[1], Value("Alpha"));
    EXPECT_EQ(page.find("total")->integer(), 2);
    EXPECT_EQ(page.find("nextOffset")->integer(), 1);

    // Both reads refuse a signed-in member, a guest and a signed-out caller.
    for (const auto& [name, data] : std::vector<std::pair<std::string, Value::Map>>{
             {"getComprehensiveAnalytics", {}}, {"getAnalyticsIdeaRows", {{"sortBy", "title"}}}}) {
      for (const auto& token : {as("ada"), asGuest("g1"), std::string(kSignedOut)}) {
        auto outcome = call(name, data, token);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, "permission-denied") << name << " " << token;
      }
    }
    // Only the table's own columns sort, and pages stay bounded.
    for (const auto& data : std::vector<Value::Map>{{{"sortBy", "overview"}},
                                                    {{"direction", "up"}},
                                                    {{"limit", 0}},
                                                    {{"limit", 5000}},
                                                    {{"offset", -1}},
                                                    {{"search", 3}}}) {
      auto outcome = call("getAnalyticsIdeaRows", data, asAdmin("admin"));
      EXPECT_EQ(outcome.code, "invalid-argument") << store::encodeJson(Value(data));
    }
  }
};

TEST_F(AnalyticsOperations, RecordsABatchInTheCallersName) { recordsABatchInTheCallersName(); }

TEST_F(AnalyticsOperations, SummaryIsForAdministratorsOnly) { summaryForAdministratorsOnly(); }

TEST_F(AnalyticsOperations, RefusesWhatIsNotAPersonsOwnCataloguedUsage) {
  struct Case {
    std::string name;
    Value data;
    std::string token;
    std::string code;
  };
  // One more than the ten events a batch may hold.
  Value::List eleven(11, event("idea_created"));
  std::vector<Case> cases{
      {"unknown event", batchOf({event("page_viewed")}), as("ada"), "invalid-argument"},
      {"another's name", batchOf({event("idea_created", {{"userId", "bo"}})}), as("ada"),
       "permission-denied"},
      {"metadata too large",
       batchOf({event("idea_created", {{"metadata", Value::Map{{"x", std::string(2100, 'a')}}}})}),
       as("ada"), "invalid-argument"},
      {"unknown field", batchOf({event("idea_created", {{"admin", true}})}), as("ada"),
       "invalid-argument"},
      {"bad idea id", batchOf({event("idea_created", {{"ideaId", "a/b"}})}), as("ada"),
       "invalid-argument"},
      {"empty batch", batchOf({}), as("ada"), "invalid-argument"},
      {"over ten events", batchOf(eleven), as("ada"), "invalid-argument"},
      {"guest", batchOf({event("idea_created")}), asGuest("g1"), "permission-denied"},
      {"signed out", batchOf({event("idea_created")}), std::string(kSignedOut),
       "permission-denied"},
      {"banned", batchOf({event("idea_created")}), as("banned"), "permission-denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    refused("recordAnalyticsEvents", c.data, c.token, c.code);
  }
  // Nothing is stored after any refusal, so each check runs before the write.
  EXPECT_TRUE(storedBatches().empty());
  // Only administrators read the events back through the API.
  auto read = post("/v1/query", R"({"collection":"analytics_events"})", as("ada"));
  EXPECT_NE(read.result_int(), 200);
}

TEST_F(AnalyticsOperations, FloodsFromOneAccountAreCutOffPerAccount) {
  std::string code;
  int accepted = 0;
  // Stops at the first refusal, or after 40 calls, from one account that was never seeded.
  for (int i = 0; i < 40 && code.empty(); ++i) {
    auto outcome = call("recordAnalyticsEvents", batchOf({event("idea_created")}), as("flooder"));
    if (outcome.ok)
      ++accepted;
    else
      code = outcome.code;
  }
  EXPECT_EQ(code, "resource-exhausted");
  // Exactly 30 calls pass before the cut-off.
  EXPECT_EQ(accepted, 30);
  // A different account is still accepted right after, so the limit is counted per account.
  ok("recordAnalyticsEvents", batchOf({event("idea_created")}), as("calm"));
}

class PostgresAnalyticsOperations : public AnalyticsOperations {
 protected:
  // QM_REQUIRE_POSTGRES provides `server`. Each test gets its own schema, whose conninfo points
  // the backend's store at it.
  void startStore() override {
    QM_REQUIRE_POSTGRES(server);
    schema_ = std::make_unique<store::testing::PostgresSchema>(server);
    startBackend(
        [&](platform::ServerConfig& config) { config.store_postgres = schema_->conninfo(); });
  }
  // Held for the test's lifetime, so the schema the backend connects to stays in place.
  std::unique_ptr<store::testing::PostgresSchema> schema_;
};

TEST_F(PostgresAnalyticsOperations, RecordsABatchInTheCallersName) {
  recordsABatchInTheCallersName();
}

TEST_F(PostgresAnalyticsOperations, SummaryIsForAdministratorsOnly) {
  summaryForAdministratorsOnly();
}

}  // namespace
}  // namespace quillmere::testing
