// The AI operations through a real backend: the offline report end to end
// over /v1/call, who may call, bad input, and the read check on ideas.
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "platform/store/value_json.h"
#include "platform/store/write_batch.h"

namespace quillmere::ai {
namespace {

namespace http = boost::beast::http;
using store::Value;

// Each test gets a freshly started backend seeded with two ideas owned by "owner": "open", which
// is public, and "secret", which is private.
class AiOperationsTest : public quillmere::testing::BackendFixture {
 protected:
  void SetUp() override {
    startBackend();
    store::WriteBatch batch;
    batch.set(store::DocumentPath::parse("ideas/open"),
              Value::Map{{"visibility", "public"}, {"icUserId", "owner"}, {"title", "Open"}});
    batch.set(store::DocumentPath::parse("ideas/secret"),
              Value::Map{{"visibility", "private"}, {"icUserId", "owner"}, {"title", "Secret"}});
    // Committed as one batch so both ideas exist before any test calls.
    backend_->store().commit(batch);
  }

  // Posts {"data": <encoded value>} to /v1/call/<name> with the given token and returns the HTTP
  // status with the decoded body. The default token acts as account u1, which the banned-account
  // test relies on.
  std::pair<unsigned, Value> call(std::string_view name, const Value& data,
                                  std::string_view token = "token-of-u1") {
    auto response =
        post("/v1/call/" + std::string(name), R"({"data":)" + store::encodeJson(data) + "}", token);
    return {response.result_int(), store::decodeJson(response.body())};
  }
  // Reads error.code from a refused answer.
  static std::string errorCode(const Value& answer) {
    return answer.find("error")->find("code")->string();
  }
};

TEST_F(AiOperationsTest, OfflineReportEndToEnd) {
  auto [status, answer] = call(
      "generateIdeaReport",
      Value::Map{{"ideaData", Value::Map{{"title", "Tide"},
                                         {"overview", "A mobile app for sailors to read tides."},
                                         {"progressStage", "Initial Team Building"}}}});
  ASSERT_EQ(status, 200u) << answer;
  const auto& report = *answer.find("result");
  // The report carries its timeline both at the top level and inside executionBlueprint, and the
  // two must be equal.
  EXPECT_EQ(*report.find("timeline"), *report.find("executionBlueprint")->find("timeline"));
  EXPECT_TRUE(report.find("totalScore")->isNumber());
  // The text naming the offline analyst shows the answer came from the built-in analyst, not a
  // remote provider.
  EXPECT_NE(report.find("aiComment")->string().find("offline analyst"), std::string::npos);
}

TEST_F(AiOperationsTest, SignedOutCallersAreRefused) {
  // "no-session" is not a signed-in token; only the error code is checked, not the HTTP status.
  auto [status, answer] =
      call("generateIdeaReport", Value::Map{{"ideaData", Value::Map{}}}, "no-session");
  EXPECT_EQ(errorCode(answer), "permission-denied");
}

TEST_F(AiOperationsTest, BannedAccountsAreRefused) {
  // Marks u1 banned after SetUp, so the default caller is now a banned account.
  store::WriteBatch batch;
  batch.set(store::DocumentPath::parse("users/u1"),
            Value::Map{{"displayName", "U1"}, {"isBanned", true}});
  backend_->store().commit(batch);
  auto [status, answer] =
      call("generateIdeaReport", Value::Map{{"ideaData", Value::Map{{"title", "Tide"}}}});
  EXPECT_EQ(errorCode(answer), "permission-denied") << answer;
}

TEST_F(AiOperationsTest, BadInputIsRefused) {
  struct Case {
    std::string name;
    Value data;
  };
  // One case per kind of bad input: a missing member, a wrong type, a 600 KiB overview, a number
  // where text is expected, a non-number team size, a non-list of existing ideas, and then extra
  // members that no operation declares.
  const std::vector<Case> cases = {
      {"generateIdeaReport", Value::Map{}},
      {"generateIdeaReport", Value::Map{{"ideaData", "text"}}},
      {"generateIdeaReport",
       Value::Map{{"ideaData", Value::Map{{"overview", std::string(600 * 1024, 'x')}}}}},
      {"generateTasksFromRoadmapStep", Value::Map{{"step", Value::Map{{"action", 5}}}}},
      {"generateMonetizationPathways",
       Value::Map{{"idea", Value::Map{{"id", "open"}}}, {"teamSize", "two"}}},
      {"findSimilarIdea",
       Value::Map{{"newIdea", Value::Map{{"title", "a"}}}, {"existingIdeas", "all"}}},
      // Fields an operation does not name are refused, as everywhere else.
      {"generateIdeaReport", Value::Map{{"ideaData", Value::Map{}}, {"model", "gemini-2.5-pro"}}},
      {"getChatbotResponse",
       Value::Map{{"idea", Value::Map{{"id", "open"}}}, {"userQuery", "Hi"}, {"prompt", "x"}}},
      {"summarizeResourceContent", Value::Map{{"name", "n"}, {"url", "https://x.org"}}},
      {"generateTasksFromRoadmapStep", Value::Map{{"step", Value::Map{}}, {"count", 3}}},
  };
  // EXPECT instead of ASSERT, so every failing case is reported with its operation name and data.
  for (const auto& c : cases) {
    auto [status, answer] = call(c.name, c.data);
    EXPECT_EQ(errorCode(answer), "invalid-argument") << c.name << " " << c.data;
  }
}

// Every argument the interface's AI client sends is accepted.
TEST_F(AiOperationsTest, TheInterfaceArgumentsAreAccepted) {
  // Matches the seeded public idea, so the read check on its id passes for u1.
  const Value::Map idea{{"id", "open"}, {"title", "Open"}, {"overview", "Tides for sailors."}};
  const std::pair<std::string, Value::Map> calls[] = {
      {"generateIdeaReport", {{"ideaData", idea}, {"isRegeneration", false}}},
      {"findSimilarIdea",
       {{"newIdea", Value::Map{{"title", "Tide"}, {"overview", "Tides."}}},
        {"existingIdeas", Value::List{idea}}}},
      {"generateTasksFromRoadmapStep",
       {{"step", Value::Map{{"action", "Draw"}, {"deliverable", "Sketch"}}}}},
      {"generateResourceSuggestions", {{"ideaTitle", "Open"}, {"resourcesNeeded", "A boat"}}},
      {"summarizeResourceContent", {{"name", "Guide"}, {"description", "How tides work"}}},
      {"runResearchSweep", {{"idea", idea}}},
      {"generateMonetizationPathways", {{"idea", idea}, {"teamSize", 2}, {"currentRevenue", 0}}},
      {"getChatbotResponse",
       {{"idea", idea},
        {"tasks", Value::List{}},
        {"users", Value::List{}},
        {"userQuery", "Next?"}}},
  };
  // A success or a failed-precondition answer is accepted, and any other error code, such as
  // invalid-argument, fails the test.
  for (const auto& [name, data] : calls) {
    auto [status, answer] = call(name, data);
    const auto* error = answer.find("error");
    // The offline analyst cannot sweep the web; that is its answer, not a refusal.
    if (error) EXPECT_EQ(error->find("code")->string(), "failed-precondition") << name << answer;
  }
}

TEST_F(AiOperationsTest, IdeasMustBeReadableByTheCaller) {
  // Asks for monetization pathways on the idea with the given id, as the given caller.
  auto monetize = [&](std::string_view id, std::string_view token) {
    return call("generateMonetizationPathways",
                Value::Map{{"idea", Value::Map{{"id", id}, {"title", "T"}}}, {"teamSize", 2}},
                token);
  };
  // u1 may not read the private idea. A missing id answers not-found, which is a different code
  // from permission-denied.
  EXPECT_EQ(errorCode(monetize("secret", "token-of-u1").second), "permission-denied");
  EXPECT_EQ(errorCode(monetize("missing", "token-of-u1").second), "not-found");
  // The owner reads its own private idea, and anyone signed in reads the public one.
  EXPECT_EQ(monetize("secret", "token-of-owner").first, 200u);
  EXPECT_EQ(monetize("open", "token-of-u1").first, 200u);

  // The chatbot runs the same read check on its idea id.
  auto [status, answer] =
      call("getChatbotResponse",
           Value::Map{{"idea", Value::Map{{"id", "secret"}}}, {"userQuery", "What next?"}});
  EXPECT_EQ(errorCode(answer), "permission-denied");
  // Regenerating a report for an idea id also requires that the caller can read it.
  auto [report_status, report] =
      call("generateIdeaReport",
           Value::Map{{"ideaData", Value::Map{{"id", "secret"}}}, {"isRegeneration", true}});
  EXPECT_EQ(errorCode(report), "permission-denied");

  // A draft is its team's only, whatever its visibility says.
  store::WriteBatch batch;
  // Public by visibility but in draft status.
  batch.set(store::DocumentPath::parse("ideas/draft"),
            Value::Map{{"visibility", "public"}, {"status", "draft"}, {"icUserId", "owner"}});
  backend_->store().commit(batch);
  // u1 is refused the draft even though it is public, while its owner is served.
  EXPECT_EQ(errorCode(monetize("draft", "token-of-u1").second), "permission-denied");
  EXPECT_EQ(monetize("draft", "token-of-owner").first, 200u);
}

TEST_F(AiOperationsTest, AssistantSuggestsTasksOffline) {
  auto [status, answer] = call(
      "getChatbotResponse",
      Value::Map{{"idea", Value::Map{{"id", "open"}, {"title", "Open"}, {"progressPercentage", 5}}},
                 {"tasks", Value::List{Value::Map{{"description", "Draw"}, {"status", "todo"}}}},
                 {"users", Value::List{}},
                 {"userQuery", "What should we do next?"}});
  ASSERT_EQ(status, 200u) << answer;
  const auto& result = *answer.find("result");
  // The offline assistant fills suggestedTasks, and its text carries no "TASK: " marker.
  EXPECT_FALSE(result.find("suggestedTasks")->list().empty());
  EXPECT_EQ(result.find("text")->string().find("TASK: "), std::string::npos);
  EXPECT_NE(result.find("text")->string().find("offline analyst"), std::string::npos);
}

TEST_F(AiOperationsTest, ResearchSweepOfflineFailsWithAClearMessage) {
  auto [status, answer] =
      call("runResearchSweep", Value::Map{{"idea", Value::Map{{"title", "T"}}}});
  // The offline analyst refuses the sweep with failed-precondition, and its message names what it
  // would need.
  EXPECT_EQ(errorCode(answer), "failed-precondition");
  EXPECT_NE(answer.find("error")->find("message")->string().find("web-capable AI provider"),
            std::string::npos);
}

}  // namespace
}  // namespace quillmere::ai
