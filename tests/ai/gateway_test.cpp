// The gateway's cache and in-flight rules with an injected clock: lifetimes,
// failures never cached, regeneration bypassing the cache but sharing a
// pending call, per-account tables and the hourly limit.
#include "ai/gateway.h"

#include <gtest/gtest.h>

#include <thread>

#include "ai/ai_call.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/planning.h"
#include "platform/ops/operations.h"
#include "platform/store/value_json.h"
#include "scripted_provider.h"

namespace quillmere::ai {
namespace {

using store::Value;
using testing::ScriptedProvider;

// The gateway reads time only through the lambda returning `now`, so tests move the clock by
// changing `now`. Each test builds a new provider and gateway, and `call` acts as u1.
class GatewayTest : public ::testing::Test {
 protected:
  std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
  std::int64_t now = 1'000'000;
  std::shared_ptr<Gateway> gateway = std::make_shared<Gateway>(provider, 0, [this] { return now; });
  AiCall call{gateway, "u1"};
  const Value step = Value::Map{{"action", "Build"}, {"deliverable", "App"}};
};

TEST_F(GatewayTest, TaskListCachedForFiveMinutes) {
  generateTasksFromRoadmapStep(call, step);
  // At 4 min 59 s after the first answer the entry is still fresh, and adding 1 s reaches exactly
  // five minutes, where it has expired.
  now += 4 * kMinuteMs + 59'000;
  generateTasksFromRoadmapStep(call, step);
  EXPECT_EQ(provider->calls, 1);
  now += 1'000;  // five minutes after the first answer
  generateTasksFromRoadmapStep(call, step);
  EXPECT_EQ(provider->calls, 2);
}

TEST_F(GatewayTest, FailuresAreNotCached) {
  // A throwing provider surfaces as an OperationError, and nothing is stored, so the next call
  // asks the provider again.
  provider->answer = [](const AiRequest&) -> std::string { throw AiError("boom"); };
  EXPECT_THROW(generateTasksFromRoadmapStep(call, step), ops::OperationError);
  provider->answer = [](const AiRequest&) { return std::string("[\"x\"]"); };
  EXPECT_EQ(generateTasksFromRoadmapStep(call, step), Value(Value::List{Value("x")}));
  EXPECT_EQ(provider->calls, 2);
}

TEST_F(GatewayTest, TablesArePerAccount) {
  generateTasksFromRoadmapStep(call, step);
  // The same step asked by u2 misses u1's entry.
  generateTasksFromRoadmapStep(AiCall{gateway, "u2"}, step);
  EXPECT_EQ(provider->calls, 2);
}

TEST_F(GatewayTest, ConcurrentIdenticalRequestsShareOneCall) {
  provider->hold();
  Value first, second;
  // The provider is held, and b starts only once a has reached it.
  std::thread a([&] { first = generateTasksFromRoadmapStep(call, step); });
  while (provider->calls == 0) std::this_thread::yield();
  std::thread b([&] { second = generateTasksFromRoadmapStep(AiCall{gateway, "u1"}, step); });
  // b either waits on a's pending call or, arriving after it ends, reads the
  // cache: both ways the provider answers once.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  provider->release();
  a.join();
  b.join();
  EXPECT_EQ(provider->calls, 1);
  EXPECT_EQ(first, second);
}

// cachedCall returns the stored value, while sharedCall runs the producer anyway; counter makes
// each run's value distinct.
TEST_F(GatewayTest, RegenerationBypassesTheCacheButSharesPendingCalls) {
  int counter = 0;
  auto produce = [&] { return Value(std::to_string(++counter)); };
  auto first = gateway->cachedCall("u1", "generateIdeaReport:k", produce);
  EXPECT_EQ(gateway->cachedCall("u1", "generateIdeaReport:k", produce), first);
  auto regenerated = gateway->sharedCall("u1", "generateIdeaReport:k", produce);
  EXPECT_NE(regenerated, first);
  // sharedCall's fresh value did not replace the cached one.
  EXPECT_EQ(gateway->cachedCall("u1", "generateIdeaReport:k", produce), first);

  // slow blocks until the gate opens, and runs counts how often it started.
  std::promise<void> gate;
  auto opened = gate.get_future().share();
  std::atomic<int> runs{0};
  auto slow = [&] {
    ++runs;
    opened.wait();
    return Value("fresh");
  };
  Value a_result, b_result;
  std::thread a([&] { a_result = gateway->sharedCall("u1", "regen", slow); });
  while (runs == 0) std::this_thread::yield();
  std::thread b([&] { b_result = gateway->sharedCall("u1", "regen", slow); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  gate.set_value();
  a.join();
  b.join();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(a_result, b_result);
  auto later = gateway->sharedCall("u1", "regen", produce);  // the entry left with the call
  EXPECT_EQ(later, Value(std::to_string(counter)));
}

// The report request asks for a specific model and 12000 output tokens, and the scripted answer
// fills every required member of the schema.
TEST_F(GatewayTest, ReportRegenerationAlwaysAsks) {
  provider->answer = [](const AiRequest& request) {
    EXPECT_EQ(request.model, "gemini-2.5-pro");
    EXPECT_EQ(request.config->maxOutputTokens, 12000);
    Value::Map report;
    for (const auto& member : ideaReportSchema().required) report[member] = "x";
    return store::encodeJson(Value(report));
  };
  const Value idea = Value::Map{{"title", "Tide"}};
  generateIdeaReport(call, idea, false);
  generateIdeaReport(call, idea, false);
  EXPECT_EQ(provider->calls, 1);
  // Regeneration asks the provider each time, and the following non-regeneration call is served
  // from the cache.
  generateIdeaReport(call, idea, true);
  generateIdeaReport(call, idea, true);
  EXPECT_EQ(provider->calls, 3);
  generateIdeaReport(call, idea, false);
  EXPECT_EQ(provider->calls, 3);
}

TEST_F(GatewayTest, SimilarityIsNeverCached) {
  provider->answer = [](const AiRequest&) {
    return std::string(R"({"isSimilar":false,"similarityScore":10})");
  };
  const Value fresh = Value::Map{{"title", "a"}, {"overview", "b"}};
  const Value existing = Value::List{Value::Map{{"id", "i1"}, {"title", "c"}}};
  findSimilarIdea(call, fresh, existing);
  findSimilarIdea(call, fresh, existing);
  EXPECT_EQ(provider->calls, 2);
  // With no existing ideas there is nothing to compare against, so no request is sent.
  findSimilarIdea(call, fresh, Value::List{});
  EXPECT_EQ(provider->calls, 2);  // nothing to compare with: no request
}

TEST_F(GatewayTest, CacheKeyKeepsMemberOrder) {
  const Value a("x"), b(2);
  // Keys keep the order the members are given in, so callers must always list members in the same
  // order to reach the same entry.
  EXPECT_EQ(cacheKey("op", {{"ideaId", &a}, {"teamSize", &b}}),
            R"(op:{"ideaId":"x","teamSize":2})");
  EXPECT_EQ(cacheKey("op", {{"teamSize", &b}, {"ideaId", &a}}),
            R"(op:{"teamSize":2,"ideaId":"x"})");
}

TEST(GatewayLimitTest, HourlyLimitPerAccountSaysRateLimit) {
  auto provider = std::make_shared<ScriptedProvider>();
  std::int64_t now = 0;
  // A budget of 2 metered calls per account per hour.
  Gateway gateway(provider, 2, [&] { return now; });
  AiRequest request{.operation = "x"};
  gateway.callProvider("u1", request);
  gateway.callProvider("u1", request);
  try {
    gateway.callProvider("u1", request);
    FAIL() << "the third call in an hour went through";
  } catch (const AiError& error) {
    EXPECT_NE(std::string(error.what()).find("rate limit"), std::string::npos);
  }
  gateway.callProvider("u2", request);  // another account has its own budget
  // An hour later u1's budget is back.
  now += 60 * kMinuteMs;
  gateway.callProvider("u1", request);
  // Unmetered provider calls are not counted against the budget.
  provider->is_metered = false;  // the offline analyst costs nothing
  for (int i = 0; i < 5; ++i) gateway.callProvider("u1", request);
}

TEST(WithTimeoutTest, TimerEndingFirstFailsWithTheMessage) {
  std::promise<void> never;
  auto blocked = never.get_future().share();
  EXPECT_THROW(
      {
        try {
          // The work blocks for up to 5 s, so the 10 ms timer ends first and the error carries the
          // given message.
          withTimeout(
              [blocked] {
                blocked.wait_for(std::chrono::seconds(5));
                return std::string();
              },
              10, "too slow");
        } catch (const AiError& error) {
          EXPECT_STREQ(error.what(), "too slow");
          throw;
        }
      },
      AiError);
  // Releases the blocked work so it finishes. A fast call within 10 s returns its own value.
  never.set_value();
  EXPECT_EQ(withTimeout([] { return std::string("ok"); }, 10'000, "too slow"), "ok");
}

}  // namespace
}  // namespace quillmere::ai
