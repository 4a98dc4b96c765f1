// Post-processing tables: similarity fallbacks, the research sweep's line
// filter, monetization ordering, the assistant's task lines and the report's
// error classification.
#include <gtest/gtest.h>

#include "ai/ai_request.h"
#include "ai/operations/assistant.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/monetization.h"
#include "ai/operations/planning.h"
#include "ai/operations/research_sweep.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

using store::decodeJson;
using store::Value;

// The table ties recommendations to score: 92 gives very-high and join, 96 gives extreme and
// merge, and 70 gets no level or recommendation. A level given in the answer is kept: score 80
// with level extreme keeps extreme but is advised collaborate. A missing score becomes 0.
TEST(SimilarityTest, FallbackLevelAndRecommendation) {
  struct Case {
    std::string answer;
    bool similar;
    std::int64_t score;
    const char* level;
    const char* advice;
  };
  const std::vector<Case> cases = {
      {R"({"isSimilar":true,"similarIdeaId":"i1","similarityScore":92})", true, 92, "very-high",
       "join"},
      {R"({"isSimilar":true,"similarIdeaId":"i1","similarityScore":96})", true, 96, "extreme",
       "merge"},
      {R"({"isSimilar":true,"similarIdeaId":"i1","similarityScore":70})", true, 70, nullptr,
       nullptr},
      {R"({"isSimilar":true,"similarityScore":80,"similarityLevel":"extreme"})", true, 80,
       "extreme", "collaborate"},
      {R"({"isSimilar":false})", false, 0, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    auto result = postProcessSimilarity(decodeJson(c.answer));
    EXPECT_EQ(*result.find("isSimilar"), Value(c.similar));
    EXPECT_EQ(*result.find("similarityScore"), Value(c.score));
    // An absent member is mapped to a null Value, so it compares equal to a nullptr entry in the
    // table.
    EXPECT_EQ(result.find("similarityLevel") ? *result.find("similarityLevel") : Value(),
              c.level ? Value(c.level) : Value());
    EXPECT_EQ(result.find("recommendation") ? *result.find("recommendation") : Value(),
              c.advice ? Value(c.advice) : Value());
    // justification comes back null in every case, even when the answer has none.
    EXPECT_TRUE(result.find("justification")->isNull());
  }
}

// Each case is a single line and the findings JSON expected from it.
TEST(ResearchSweepTest, LineFilterAndFields) {
  struct Case {
    std::string line;
    std::string expected;  // JSON of the findings
  };
  // desc10 has exactly ten characters. The case with nine characters, 012345678, is dropped, so
  // ten is the shortest description these cases keep.
  const std::string desc10 = "0123456789";
  // These cases show the following. A one-letter name (X) is dropped and two letters (Xy) are
  // kept. Non-http URLs are dropped, as are a leading "**" and the name NAME. Research maps to
  // "Research & Data", and the unknown category Gadget maps to "Research". Only the nine-column
  // lines fill price, availability and marketplace. There, "N/A" values are left out, AMAZON.in
  // becomes Amazon and Bazaar becomes Other.
  const std::vector<Case> cases = {
      {"Tool | X | https://x.io | " + desc10 + " | more", "[]"},
      {"Tool | Xy | https://x.io | " + desc10 + " | more",
       R"([{"category":"Tool","description":"0123456789","name":"Xy","url":"https://x.io"}])"},
      {"Tool | Xy | https://x.io | about the category of " + desc10, "[]"},
      {"Tool | Xy | https://x.io | the name and category of it",
       R"([{"category":"Tool","description":"the name and category of it","name":"Xy","url":"https://x.io"}])"},
      {"Tool | Xy | https://x.io | " + desc10 + " | ₹9 | 4/5 | In Stock | 2 days",
       R"([{"category":"Tool","description":"0123456789","name":"Xy","url":"https://x.io"}])"},
      {"Gadget | Xy | ftp://x.io | " + desc10, "[]"},
      {"Research | Xy | http://x.io | 012345678", "[]"},
      {"**Component | Xy | https://x.io | " + desc10, "[]"},
      {"Component | NAME | https://x.io | " + desc10, "[]"},
      {"Research | Paper | http://a.b | A paper worth reading",
       R"([{"category":"Research & Data","description":"A paper worth reading","name":"Paper","url":"http://a.b"}])"},
      {"Gadget | Thing | http://a.b | A thing worth having",
       R"([{"category":"Research","description":"A thing worth having","name":"Thing","url":"http://a.b"}])"},
      {"Component | Pi | https://a.b | A small computer board | ₹4,500 | N/A | In Stock | --- | "
       "AMAZON.in",
       R"([{"availability":"In Stock","category":"Component","description":"A small computer board","marketplace":"Amazon","name":"Pi","price":"₹4,500","url":"https://a.b"}])"},
      {"Supplier | Shop | https://a.b | A local electronics shop | N/A | N/A | N/A | N/A | Bazaar",
       R"([{"category":"Supplier","description":"A local electronics shop","marketplace":"Other","name":"Shop","url":"https://a.b"}])"},
      {"Supplier | Shop | https://a.b | A local electronics shop | N/A | N/A | N/A | N/A | N/A",
       R"([{"category":"Supplier","description":"A local electronics shop","name":"Shop","url":"https://a.b"}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each line is wrapped in a heading, a blank line and surrounding spaces. So each case also
    // checks that the heading and blank line yield nothing and the padding is trimmed.
    EXPECT_EQ(parseResearchFindings("# Results\n\n  " + c.line + "  \n"), decodeJson(c.expected));
  }
}

TEST(MonetizationTest, SortedBySuitabilityWithEmptyListsAndIds) {
  auto answer = decodeJson(R"({"models":[
      {"name":"a","suitabilityScore":60,"pros":["p"],"estimatedMonthlyRevenue":{"min":1,"max":2}},
      {"name":"b","suitabilityScore":85},
      {"name":"c","suitabilityScore":85},
      {"name":"d","suitabilityScore":40}]})");
  // Models are sorted by suitabilityScore, highest first. The tie keeps input order, b before c.
  // Each id is the second argument followed by the model's original index: b was at index 1,
  // giving model-1700-1, and a at index 0 gives model-1700-0.
  auto models = monetizationModels(answer, 1700);
  std::vector<std::string> order;
  for (const auto& model : models.list()) order.push_back(model.find("name")->string());
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "d"}));
  const auto& b = models.list()[0];
  EXPECT_EQ(*b.find("id"), Value("model-1700-1"));
  // Missing examples and implementationSteps become empty lists. estimatedMonthlyRevenue stays
  // absent unless the model gave it, as a did.
  EXPECT_EQ(*b.find("examples"), Value(Value::List{}));
  EXPECT_EQ(*b.find("implementationSteps"), Value(Value::List{}));
  EXPECT_FALSE(b.find("estimatedMonthlyRevenue"));
  EXPECT_EQ(*models.list()[2].find("id"), Value("model-1700-0"));
  EXPECT_TRUE(models.list()[2].find("estimatedMonthlyRevenue"));
  // An answer without a "models" list throws AiError.
  EXPECT_THROW(monetizationModels(decodeJson(R"({"other":[]})"), 1), AiError);
}

TEST(AssistantTest, TaskPrefixExtraction) {
  // Only lines beginning exactly with uppercase "TASK:" become tasks. Their trailing space is
  // trimmed and they are removed from the text. Lowercase and indented lines stay in the text.
  auto answer = splitAssistantAnswer(
      "Hello there!\nTASK: Write the brief \ntask: lower case stays\n  TASK: indented stays");
  EXPECT_EQ(*answer.find("text"),
            Value("Hello there!\ntask: lower case stays\n  TASK: indented stays"));
  EXPECT_EQ(*answer.find("suggestedTasks"), Value(Value::List{Value("Write the brief")}));
}

TEST(AssistantTest, FailureAnswers) {
  struct Case {
    std::string message, text;
  };
  // Each case maps a failure message to the text shown. SAFETY gives the filter apology and "rate
  // limit" gives the traffic note. deadline-exceeded passes through unchanged, and an empty
  // message gives the generic error.
  for (const auto& c : std::vector<Case>{
           {"Blocked by SAFETY settings",
            "I'm sorry, I can't respond to that. It might be due to a safety filter. Could you "
            "please rephrase your question?"},
           {"AI rate limit reached",
            "I'm currently experiencing high traffic. Please try asking again in a few moments."},
           {"deadline-exceeded", "deadline-exceeded"},
           {"", "An error occurred while communicating with the AI guide. Please try again later."},
       }) {
    EXPECT_EQ(*assistantFailureAnswer(c.message).find("text"), Value(c.text)) << c.message;
  }
}

TEST(ReportFailureTest, Classification) {
  const std::string transport =
      "An error occurred while communicating with the AI analyst. The report could not be "
      "generated.";
  struct Case {
    std::string message, shown;
  };
  // The API key and rate limit cases are reworded, and "too long" gives the simplify advice. The
  // malformed-report text and "AI generation stopped" pass through unchanged. "taking longer than
  // expected" and deadline-exceeded fall to the generic transport text.
  for (const auto& c : std::vector<Case>{
           {"API key not valid. Please pass a valid API key.",
            "The AI analyst is offline due to an invalid API key configuration."},
           {"AI provider rate limit exceeded",
            "The AI analyst is experiencing high traffic. Please try again in a few moments."},
           {"It is taking too long",
            "Analysis is taking too long. Please try simplifying your idea description or try "
            "again."},
           {"The AI analyst returned a malformed report. Please try regenerating.",
            "The AI analyst returned a malformed report. Please try regenerating."},
           {"AI generation stopped: length", "AI generation stopped: length"},
           {"Analysis is taking longer than expected. Please try again or simplify your idea "
            "description.",
            transport},
           {"deadline-exceeded", transport},
       }) {
    EXPECT_EQ(classifyReportFailure(c.message), c.shown) << c.message;
  }
}

TEST(ReportPostProcessingTest, BlueprintTimelineWinsAndShapeIsChecked) {
  Value::Map report;
  // Every required member starts as the same placeholder, so only the members set below differ.
  for (const auto& member : ideaReportSchema().required) report[member] = "model's";
  report["executionBlueprint"] = Value::Map{{"timeline", "3 months"}};
  report["scores"] = Value::Map{{"originality", 14}};
  auto processed = postProcessIdeaReport(report);
  // The blueprint's timeline overrides the top-level one. No complexity member is added, and a
  // score of 14 is left above 10 rather than clamped.
  EXPECT_EQ(*processed.find("timeline"), Value("3 months"));
  EXPECT_FALSE(processed.find("complexity"));
  EXPECT_EQ(*processed.find("scores"), Value(Value::Map{{"originality", 14}}));  // not clamped

  // When the blueprint is not a map, the report keeps its own timeline.
  report["executionBlueprint"] = "none";
  EXPECT_EQ(*postProcessIdeaReport(report).find("timeline"), Value("model's"));
  // A missing required member throws AiError, and so does input that is not a map.
  report.erase("summary");
  EXPECT_THROW(postProcessIdeaReport(report), AiError);
  EXPECT_THROW(postProcessIdeaReport(Value::List{}), AiError);
}

}  // namespace
}  // namespace quillmere::ai
