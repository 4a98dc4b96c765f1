// Both remote providers against a fake endpoint on loopback: the request
// body each sends, the answer text each reads, and how their failures are
// worded for the operations' classification.
#include <gtest/gtest.h>

#include "ai/ai_call.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/planning.h"
#include "ai/providers/remote_providers.h"
#include "fake_endpoint.h"
#include "platform/ops/operations.h"
#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

using store::decodeJson;
using store::Value;

// The request both providers must translate into their own wire formats: a JSON MIME type plus an
// array-of-strings schema on the flash model, which the tests expect to see sent under the
// configured name "flash-model".
AiRequest tasksRequest() {
  return AiRequest{
      .operation = "generateTasksFromRoadmapStep",
      .model = std::string(kModelFlash),
      .contents = "Break it down",
      .config = GenerationConfig{.responseMimeType = "application/json",
                                 .responseSchema = Schema::array(Schema::string("a task"))}};
}

// Each test gets a fresh fake endpoint on loopback, and settings() points a provider at it, so
// canned answers and recorded requests never leak between tests.
class RemoteProviderTest : public ::testing::Test {
 protected:
  testing::FakeEndpoint endpoint;
  RemoteSettings settings() {
    // The model names given here are the ones the tests later find in the sent target and body,
    // which shows that kModelPro and kModelFlash are swapped for the configured names.
    return {endpoint.baseUrl() + "/", "sk-secret-123", "pro-model", "flash-model", 2'000};
  }
  // Returns the AiError message from one standard request. A normal return gives "(no failure)",
  // so a phrase expectation fails visibly instead of silently passing; any other exception type
  // escapes and fails the test.
  std::string failureOf(Provider& provider) {
    try {
      provider.generate(tasksRequest());
    } catch (const AiError& error) {
      return error.what();
    }
    return "(no failure)";
  }
};

TEST_F(RemoteProviderTest, GeminiSendsTheRequestObjectAndReadsTheFirstCandidate) {
  GeminiProvider gemini(settings());
  // The first candidate's two text parts must be joined into one string, and the second candidate
  // must be ignored.
  endpoint.answer(200, R"({"candidates":[{"content":{"parts":[{"text":"[\"a\","},
                          {"text":"\"b\"]"}]}},{"content":{"parts":[{"text":"other"}]}}]})");
  EXPECT_EQ(gemini.generate(tasksRequest()), R"(["a","b"])");
  auto sent = endpoint.last();
  EXPECT_EQ(sent.target, "/api/v1beta/models/flash-model:generateContent");
  // Gemini carries the configured key in its API-key header; OpenAI (below) sends it as a bearer
  // authorization instead.
  EXPECT_EQ(sent.api_key_header, "sk-secret-123");
  auto body = decodeJson(sent.body);
  // The plain contents string goes out wrapped as contents[0].parts[0].text.
  EXPECT_EQ(*body.find("contents")->list()[0].find("parts")->list()[0].find("text"),
            Value("Break it down"));
  const auto* config = body.find("generationConfig");
  ASSERT_TRUE(config);
  EXPECT_EQ(*config->find("responseMimeType"), Value("application/json"));
  // Gemini's schema type names are upper-case, while OpenAI's are lower-case, as the later test
  // checks for the same Schema.
  EXPECT_EQ(*config->find("responseSchema"),
            decodeJson(R"({"type":"ARRAY","items":{"type":"STRING","description":"a task"}})"));
  // With no search flag set, the body must carry no tools entry at all.
  EXPECT_FALSE(body.find("tools"));

  // A config holding only the search flag gives a tools entry with an empty googleSearch object
  // and no generationConfig, and the pro model maps to "pro-model".
  auto sweep = AiRequest{.model = std::string(kModelPro),
                         .contents = "search",
                         .config = GenerationConfig{.googleSearch = true}};
  gemini.generate(sweep);
  body = decodeJson(endpoint.last().body);
  EXPECT_EQ(*body.find("tools"), decodeJson(R"([{"googleSearch":{}}])"));
  EXPECT_FALSE(body.find("generationConfig"));
  EXPECT_EQ(endpoint.last().target, "/api/v1beta/models/pro-model:generateContent");
}

TEST_F(RemoteProviderTest, OpenAiSendsAJsonSchemaResponseFormat) {
  OpenAiProvider openai(settings());
  endpoint.answer(200, R"({"choices":[{"message":{"content":"[\"a\"]"},"finish_reason":"stop"}]})");
  EXPECT_EQ(openai.generate(tasksRequest()), R"(["a"])");
  auto sent = endpoint.last();
  EXPECT_EQ(sent.target, "/api/chat/completions");
  EXPECT_EQ(sent.authorization, "Bearer sk-secret-123");
  auto body = decodeJson(sent.body);
  EXPECT_EQ(*body.find("model"), Value("flash-model"));
  // OpenAI nests the translated schema under response_format.json_schema.schema.
  EXPECT_EQ(*body.find("response_format")->find("json_schema")->find("schema"),
            decodeJson(R"({"type":"array","items":{"type":"string","description":"a task"}})"));
}

// A blocked prompt, a candidate that finished for safety with no content, an OpenAI content_filter
// finish even when content is present, and null content all come back as empty text, not as an
// exception. Deciding what empty text means is left to the operations, as the report test below
// shows.
TEST_F(RemoteProviderTest, EmptyOrBlockedAnswersAreEmptyText) {
  GeminiProvider gemini(settings());
  OpenAiProvider openai(settings());
  for (const char* body : {R"({"promptFeedback":{"blockReason":"SAFETY"}})",
                           R"({"candidates":[{"finishReason":"SAFETY"}]})"}) {
    endpoint.answer(200, body);
    EXPECT_EQ(gemini.generate(tasksRequest()), "") << body;
  }
  endpoint.answer(200,
                  R"({"choices":[{"message":{"content":"x"},"finish_reason":"content_filter"}]})");
  EXPECT_EQ(openai.generate(tasksRequest()), "");
  endpoint.answer(200, R"({"choices":[{"message":{"content":null}}]})");
  EXPECT_EQ(openai.generate(tasksRequest()), "");
}

TEST_F(RemoteProviderTest, FailuresCarryTheClassifiedPhrases) {
  GeminiProvider gemini(settings());
  OpenAiProvider openai(settings());
  struct Case {
    unsigned status;
    std::string body;
    std::string phrase;
  };
  // Both providers must turn the same HTTP status and body into the same phrase: an invalid key on
  // 400 or 401 reads "API key not valid", 429 reads "rate limit", and a 500 whose body is not JSON
  // reads "answered 500".
  const std::vector<Case> cases = {
      {400,
       R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT"}})",
       "API key not valid"},
      {401, R"({"error":{"message":"Incorrect API key provided: sk-secret-123"}})",
       "API key not valid"},
      {429, R"({"error":{"message":"Quota exceeded","status":"RESOURCE_EXHAUSTED"}})",
       "rate limit"},
      {500, "oops", "answered 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    endpoint.answer(c.status, c.body);
    // The two providers share one endpoint, so both answer the same canned reply for each case.
    for (Provider* provider : std::vector<Provider*>{&gemini, &openai}) {
      auto message = failureOf(*provider);
      EXPECT_NE(message.find(c.phrase), std::string::npos) << message;
      // The 401 body echoes the key back, and the message must still not contain it.
      EXPECT_EQ(message.find("sk-secret-123"), std::string::npos) << "the key leaked";
    }
  }
}

// A 100 ms deadline against an answer held back for 1500 ms must make generate throw with exactly
// "deadline-exceeded".
TEST_F(RemoteProviderTest, DeadlinePassingSaysDeadlineExceeded) {
  auto short_deadline = settings();
  short_deadline.deadline_ms = 100;
  GeminiProvider gemini(short_deadline);
  endpoint.answer(200, R"({"candidates":[]})", std::chrono::milliseconds(1500));
  EXPECT_EQ(failureOf(gemini), "deadline-exceeded");
}

TEST_F(RemoteProviderTest, ReportOperationMapsProviderFailuresToUserMessages) {
  auto gateway = std::make_shared<Gateway>(std::make_shared<GeminiProvider>(settings()), 0);
  AiCall call{gateway, "u1"};
  struct Case {
    unsigned status;
    std::string body;
    std::string shown;
  };
  // The provider's failures and its raw text reach generateIdeaReport as user-facing messages.
  // Here the 400 and 429 come from HTTP errors, an empty candidate list becomes empty text and
  // then the safety-filter message, and text that is not JSON becomes the malformed-report
  // message.
  const std::vector<Case> cases = {
      {400, R"({"error":{"message":"API key not valid. Please pass a valid API key."}})",
       "The AI analyst is offline due to an invalid API key configuration."},
      {429, R"({"error":{"message":"Too many requests"}})",
       "The AI analyst is experiencing high traffic. Please try again in a few moments."},
      {200, R"({"candidates":[]})",
       "The AI analyst returned an empty response, likely due to a safety filter. Please try "
       "rephrasing your idea details."},
      {200, R"({"candidates":[{"content":{"parts":[{"text":"{not json"}]}}]})",
       "The AI analyst returned a malformed report. Please try regenerating."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    endpoint.answer(c.status, c.body);
    try {
      generateIdeaReport(call, Value::Map{{"title", "Tide"}}, true);
      // Reached only when no exception is thrown; an exception other than OperationError escapes
      // the try and fails the test.
      ADD_FAILURE() << "no failure";
    } catch (const ops::OperationError& error) {
      EXPECT_EQ(error.what(), c.shown);
    }
  }
}

// Default RemoteSettings have no base address, and each provider's constructor rejects that with
// std::runtime_error.
TEST(RemoteProviderConfigTest, BaseAddressIsRequired) {
  EXPECT_THROW(GeminiProvider(RemoteSettings{}), std::runtime_error);
  EXPECT_THROW(OpenAiProvider(RemoteSettings{}), std::runtime_error);
}

}  // namespace
}  // namespace quillmere::ai
