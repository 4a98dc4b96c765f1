// The offline analyst: its answers parse and follow the operations' schemas
// for varied ideas, it says it is the offline analyst, similar texts score
// high and unrelated ones low, and the web research fails honestly.
#include "ai/offline/offline_analyst.h"

#include <gtest/gtest.h>

#include "ai/ai_call.h"
#include "ai/offline/offline_report.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/monetization.h"
#include "ai/operations/planning.h"
#include "ai/operations/research_sweep.h"
#include "platform/ops/operations.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

using store::Value;

// Checks `value` against `schema`: types, and required members present.
void expectMatches(const Schema& schema, const Value& value, const std::string& path) {
  // The schema is walked recursively, and only these five type names are checked. A schema node of
  // any other type accepts whatever value it meets.
  if (schema.type == "STRING") {
    EXPECT_TRUE(value.isString()) << path;
  } else if (schema.type == "INTEGER") {
    EXPECT_EQ(value.type(), Value::Type::kInt) << path;
  } else if (schema.type == "BOOLEAN") {
    EXPECT_EQ(value.type(), Value::Type::kBool) << path;
  } else if (schema.type == "ARRAY") {
    // An ASSERT here returns from this call of the helper only, not from the test. A value that is
    // not a list skips its items, but the caller's later checks still run.
    ASSERT_TRUE(value.isList()) << path;
    // Every item is checked against the first items schema. Each item's path gains "[]", so a
    // failure reads like "report.risks[]".
    for (const auto& item : value.list()) expectMatches(schema.items.front(), item, path + "[]");
  } else if (schema.type == "OBJECT") {
    ASSERT_TRUE(value.isMap()) << path;
    // This loop only checks that required members are present. Their types are checked by the loop
    // below, which visits every member the value has.
    for (const auto& member : schema.required) {
      EXPECT_TRUE(value.find(member)) << path << "." << member;
    }
    // This is the reverse check: each member the value carries must be declared in the schema. A
    // stray key therefore fails the test instead of passing unnoticed.
    for (const auto& [name, member] : value.map()) {
      const auto* member_schema = schema.member(name);
      ASSERT_TRUE(member_schema) << path << "." << name << " is not in the schema";
      expectMatches(*member_schema, member, path + "." + name);
    }
  }
}

// Each test gets a fresh gateway over an OfflineAnalyst. Every operation in a test runs through
// the one call built on that gateway.
class OfflineAnalystTest : public ::testing::Test {
 protected:
  std::shared_ptr<Gateway> gateway =
      std::make_shared<Gateway>(std::make_shared<OfflineAnalyst>(), 1);
  // The call binds the shared gateway to the user id "u1".
  AiCall call{gateway, "u1"};
};

TEST_F(OfflineAnalystTest, ReportsFollowTheSchemaForVariedIdeas) {
  // The four ideas cover an empty map, a title alone, every field filled, and awkward input. The
  // awkward one has a 3000-character overview and a skills list that mixes a string with the
  // integer 7.
  const std::vector<Value> ideas = {
      Value::Map{},
      Value::Map{{"title", "Tide"}},
      Value::Map{{"title", "Clinic queue app"},
                 {"overview",
                  "Patients wait for hours in clinics. A mobile app lets patients "
                  "book a slot and see the live queue. Doctors see the day's load."},
                 {"progressStage", "MVP Development"},
                 {"deliverables", "Booking app, doctor dashboard; SMS reminders"},
                 {"resourcesNeeded", "Developers, a pilot clinic"},
                 {"keyGoals", "Cut waiting times by half"},
                 {"skillsRequired", Value::List{Value("Tech"), Value("Healthcare & Medical")}},
                 {"commitmentRequired", "Part-time"},
                 {"deadline", "2027-06-01"}},
      Value::Map{{"title", "Lo-fi album"},
                 {"overview", std::string(3000, 'x') + " music album with songs and beats"},
                 {"progressStage", "Idea Collection, Analysis & Blueprint"},
                 {"skillsRequired", Value::List{Value("Music & Audio"), Value(7)}}},
  };
  // More calls than the hourly limit: the offline analyst is not metered.
  for (const auto& idea : ideas) {
    // The idea's JSON is printed with any failure inside this iteration, so the failing idea can
    // be identified.
    SCOPED_TRACE(store::encodeJson(idea));
    auto report = generateIdeaReport(call, idea, false);
    // The whole report must fit the report schema, and its aiComment must name the offline
    // analyst.
    expectMatches(ideaReportSchema(), report, "report");
    EXPECT_NE(report.find("aiComment")->string().find("offline analyst"), std::string::npos);
    const auto& scores = report.find("scores")->map();
    // Each score must lie in 0..10, and totalScore must equal their sum. For example, scores 6, 7
    // and 5 would need a totalScore of 18.
    std::int64_t sum = 0;
    for (const auto& [name, score] : scores) {
      EXPECT_GE(score.integer(), 0);
      EXPECT_LE(score.integer(), 10);
      sum += score.integer();
    }
    EXPECT_EQ(*report.find("totalScore"), Value(sum));
    // These counts must hold for every idea, including the empty one: exactly seven roadmap steps
    // and one to three detected domains.
    EXPECT_EQ(report.find("executionRoadmap")->list().size(), 7u);
    auto domains = report.find("detectedDomains")->list().size();
    EXPECT_GE(domains, 1u);
    EXPECT_LE(domains, 3u);
  }
}

TEST_F(OfflineAnalystTest, DetectsDomainsAndRewardsALaterStage) {
  // The words album, songs and podcast should put Music & Audio first among the detected domains.
  auto report = offline::offlineIdeaReport(
      Value::Map{{"title", "Band"}, {"overview", "An album of songs recorded with a podcast"}},
      false);
  EXPECT_EQ(report.find("detectedDomains")->list().front(), Value("Music & Audio"));
  // Each report is built from an idea that has only a stage. The two readiness scores then differ
  // by stage alone, and the earliest stage must score strictly lower than Monetization.
  auto readiness = [](std::string_view stage) {
    auto r = offline::offlineIdeaReport(Value::Map{{"progressStage", stage}}, false);
    return r.find("scores")->find("executionReadiness")->integer();
  };
  EXPECT_LT(readiness("Idea Collection, Analysis & Blueprint"), readiness("Monetization"));
}

// The report display shows these members and hides empty ones; an offline report (even for an
// empty idea) fills them all, including the optional scoring context.
TEST_F(OfflineAnalystTest, FillsEveryMemberTheReportDisplayShows) {
  // The two ideas are an empty map and a small filled idea. Both must fill every displayed member.
  for (const auto& idea :
       {Value(Value::Map{}), Value(Value::Map{{"title", "Tide"},
                                              {"overview", "Tide charts for sailors."},
                                              {"progressStage", "MVP Development"}})}) {
    SCOPED_TRACE(store::encodeJson(idea));
    auto report = offline::offlineIdeaReport(idea, false);
    // Each of these texts must be non-empty, even when the idea supplies nothing.
    for (const char* member : {"summary", "problemStatement", "proposedSolution", "targetAudience",
                               "aiSuggestions", "aiVerdict", "aiComment"}) {
      EXPECT_FALSE(report.find(member)->string().empty()) << member;
    }
    EXPECT_FALSE(report.find("risks")->list().empty());
    for (const char* quadrant : {"strengths", "weaknesses", "opportunities", "threats"}) {
      EXPECT_FALSE(report.find("swot")->find(quadrant)->list().empty()) << quadrant;
    }
    const auto& scores = report.find("scores")->map();
    const auto& descriptions = report.find("ratingDescriptions")->map();
    // The descriptions must match the scores one to one. The sizes must be equal, and each score
    // name needs a non-empty description, so none is missing or extra.
    ASSERT_EQ(descriptions.size(), scores.size());
    for (const auto& [name, score] : scores) {
      ASSERT_TRUE(descriptions.contains(name)) << name;
      EXPECT_FALSE(descriptions.at(name).string().empty()) << name;
    }
    // scoringContext must be present and hold all three texts, non-empty, even though the offline
    // report is not forced to include it.
    const auto* context = report.find("scoringContext");
    ASSERT_TRUE(context);
    for (const char* text : {"stageConsideration", "domainConsideration", "scoreBenchmark"}) {
      ASSERT_TRUE(context->find(text)) << text;
      EXPECT_FALSE(context->find(text)->string().empty()) << text;
    }
  }
}

TEST_F(OfflineAnalystTest, SimilarTextsScoreHighUnrelatedLow) {
  // The fresh idea is compared against two existing ideas. The unrelated "far" idea comes first,
  // and the near paraphrase "near" comes second.
  const Value fresh =
      Value::Map{{"title", "Campus food sharing"},
                 {"overview",
                  "Students share leftover cafeteria food with other students through a "
                  "campus app to cut food waste."}};
  const Value existing = Value::List{
      Value::Map{{"id", "far"},
                 {"title", "Solar roof leasing"},
                 {"overview", "Homeowners lease rooftop solar panels with monthly payments."}},
      Value::Map{{"id", "near"},
                 {"title", "Campus food sharing app"},
                 {"overview",
                  "Students share leftover cafeteria food with other students "
                  "using a campus app, cutting food waste."}},
  };
  // "near" must win even though it is listed second, with a score of at least 75. The
  // justification must contain "Offline analyst" with a capital O.
  auto result = findSimilarIdea(call, fresh, existing);
  EXPECT_EQ(*result.find("isSimilar"), Value(true));
  EXPECT_EQ(*result.find("similarIdeaId"), Value("near"));
  EXPECT_GE(result.find("similarityScore")->integer(), 75);
  EXPECT_NE(result.find("justification")->string().find("Offline analyst"), std::string::npos);

  // With only the unrelated idea to compare, the result must be not similar, with a score under
  // 20.
  auto unrelated = findSimilarIdea(call, fresh, Value::List{existing.list()[0]});
  EXPECT_EQ(*unrelated.find("isSimilar"), Value(false));
  EXPECT_LT(unrelated.find("similarityScore")->integer(), 20);
}

TEST_F(OfflineAnalystTest, SmallOperationsAnswerInShape) {
  // A roadmap step must yield three to five tasks.
  auto tasks = generateTasksFromRoadmapStep(
      call, Value::Map{{"action", "Design the app"}, {"deliverable", "Mock-ups"}});
  EXPECT_GE(tasks.list().size(), 3u);
  EXPECT_LE(tasks.list().size(), 5u);

  // For audio recording and editing, the first suggestion must be named Audacity, and the whole
  // list must fit its schema.
  auto suggestions = generateResourceSuggestions(call, "Podcast", "audio recording, editing");
  expectMatches(resourceSuggestionsSchema(), suggestions, "suggestions");
  EXPECT_EQ(*suggestions.list().front().find("name"), Value("Audacity"));

  auto summary = summarizeResourceContent(call, "Guide", "First. Second sentence here.");
  // rfind with start position 0 can only match at the beginning, so this checks the summary starts
  // with the prefix.
  EXPECT_EQ(summary.string().rfind("Offline analyst summary", 0), 0u);

  // At least five models must come back, ordered by suitabilityScore with no increase along the
  // list. Equal neighbours pass the check.
  auto models = generateMonetizationPathways(
      call, Value::Map{{"id", "i1"}, {"title", "Tide"}, {"overview", "A web app"}}, Value(3),
      Value());
  ASSERT_GE(models.list().size(), 5u);
  for (std::size_t i = 1; i < models.list().size(); ++i) {
    EXPECT_GE(models.list()[i - 1].find("suitabilityScore")->integer(),
              models.list()[i].find("suitabilityScore")->integer());
  }
}

TEST_F(OfflineAnalystTest, ResearchSweepAsksForAnOnlineProvider) {
  // If the sweep returns, FAIL reports it. It must throw an OperationError with
  // kFailedPrecondition and exactly kOfflineSweepMessage. Any other exception type escapes, and
  // gtest fails the test.
  try {
    runResearchSweep(call, Value::Map{{"title", "Tide"}});
    FAIL() << "the offline sweep returned findings";
  } catch (const ops::OperationError& error) {
    EXPECT_EQ(error.code(), store::ErrorCode::kFailedPrecondition);
    EXPECT_STREQ(error.what(), kOfflineSweepMessage);
  }
}

// Indian grouping sets the last three digits apart, then groups the rest in pairs. For example,
// 25000000 becomes 2,50,00,000.
TEST(RupeesTest, IndianGrouping) {
  EXPECT_EQ(offline::formatRupees(850), "₹850");
  EXPECT_EQ(offline::formatRupees(4500), "₹4,500");
  EXPECT_EQ(offline::formatRupees(400000), "₹4,00,000");
  EXPECT_EQ(offline::formatRupees(25000000), "₹2,50,00,000");
}

}  // namespace
}  // namespace quillmere::ai
