// The metrics registry's exposition format, and the health, readiness and
// metrics routes of a running backend.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "backend_fixture.h"
#include "http_client.h"
#include "platform/metrics/monitoring_routes.h"
#include "platform/metrics/registry.h"

namespace quillmere::testing {
namespace {

namespace http = boost::beast::http;
using metrics::Registry;

// Parses the text format strictly: every line is a comment naming a known
// type, or `name{labels} value`. Returns the samples by their full text.
std::map<std::string, double> parseExposition(const std::string& text) {
  // A sample line is a metric name, an optional brace list of label="value" pairs, one space, then
  // a number or +Inf, -Inf or NaN. Inside a label value the only escapes allowed are \\, \" and
  // \n, so a raw quote or newline fails the match.
  static const std::regex sample(
      R"(^([a-zA-Z_:][a-zA-Z0-9_:]*)(\{([a-zA-Z_][a-zA-Z0-9_]*="([^"\\\n]|\\[\\"n])*",?)*\})? )"
      R"(([-+]?[0-9.eE+-]+|\+Inf|-Inf|NaN)$)");
  // HELP may carry any text. TYPE must name counter, gauge or histogram, so any other declared
  // kind counts as a failure.
  static const std::regex comment(
      R"(^# (HELP [a-zA-Z_:][a-zA-Z0-9_:]* .*|TYPE [a-zA-Z_:][a-zA-Z0-9_:]* (counter|gauge|histogram))$)");
  std::map<std::string, double> samples;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Comment lines are only validated; they never become entries in the returned map.
    if (line.starts_with("#")) {
      EXPECT_TRUE(std::regex_match(line, comment)) << line;
      continue;
    }
    std::smatch match;
    // A bad line records a failure and parsing goes on, so one run reports every malformed line.
    if (!std::regex_match(line, match, sample)) {
      ADD_FAILURE() << "not a sample line: " << line;
      continue;
    }
    // The value is whatever follows the last space, and the key is the whole text before it. For
    // example `demo_seconds_bucket{le="0.1"} 2` yields key `demo_seconds_bucket{le="0.1"}` and
    // value 2. A repeated key keeps the later value.
    auto space = line.rfind(' ');
    samples[line.substr(0, space)] = std::stod(line.substr(space + 1));
  }
  return samples;
}

TEST(MetricsRegistry, RendersCountersHistogramsAndGaugesInTheTextFormat) {
  Registry registry;
  registry.declareCounter("demo_calls_total", "Calls.\nSecond line");
  registry.declareHistogram("demo_seconds", "Latency.", {0.1, 1});
  registry.declareGauge("demo_open", "Open things.", [] { return 3.0; });
  // A sampler that throws must cost only its own gauge: render still succeeds and simply leaves
  // demo_broken out.
  registry.declareGauge("demo_broken", "A sampler that fails.",
                        []() -> double { throw std::runtime_error("down"); });
  // The label value holds a quote, a backslash and a newline, which render must escape. Both adds
  // hit the same label set, so the counter ends at 1 + 2 = 3.
  registry.add("demo_calls_total", {{"name", "a\"b\\c\nd"}});
  registry.add("demo_calls_total", {{"name", "a\"b\\c\nd"}}, 2);
  registry.add("undeclared_total");  // ignored
  // Bounds are 0.1 and 1, and buckets are cumulative. 0.05 and 0.1 give le="0.1" = 2, 0.5 brings
  // le="1" to 3, and 7.0 counts only in +Inf, which reaches 4. The sum is 0.05 + 0.1 + 0.5 + 7.0 =
  // 7.65.
  for (double value : {0.05, 0.1, 0.5, 7.0}) registry.observe("demo_seconds", {}, value);

  auto text = registry.render();
  auto samples = parseExposition(text);
  // The key is the escaped text exactly as render writes it, not the original label value.
  EXPECT_EQ(samples.at(R"(demo_calls_total{name="a\"b\\c\nd"})"), 3);
  EXPECT_EQ(samples.at(R"(demo_seconds_bucket{le="0.1"})"), 2);  // bounds are inclusive
  EXPECT_EQ(samples.at(R"(demo_seconds_bucket{le="1"})"), 3);
  EXPECT_EQ(samples.at(R"(demo_seconds_bucket{le="+Inf"})"), 4);
  EXPECT_EQ(samples.at("demo_seconds_count"), 4);
  // The sum comes from floating-point additions, so it is compared with a tolerance rather than
  // exactly.
  EXPECT_DOUBLE_EQ(samples.at("demo_seconds_sum"), 7.65);
  EXPECT_EQ(samples.at("demo_open"), 3);
  EXPECT_FALSE(samples.contains("demo_broken"));
  // An add on an undeclared name must leave no trace at all, not even a HELP or TYPE line.
  EXPECT_EQ(text.find("undeclared"), std::string::npos);
  EXPECT_NE(text.find("# HELP demo_calls_total Calls.\\nSecond line\n"), std::string::npos);
}

// Decision table for mayReadMetrics across the loopback, token, open and off settings.
TEST(MetricsAccess, FollowsTheAccessSetting) {
  // Builds a GET /metrics request from the given peer address. An empty authorization sends no
  // header at all, rather than an empty one.
  auto request = [](std::string_view peer, std::string_view authorization) {
    platform::HttpRequest message{http::verb::get, "/metrics", 11};
    message.peer = boost::asio::ip::make_address(peer);
    if (!authorization.empty()) message.set(http::field::authorization, authorization);
    return message;
  };
  struct Case {
    std::string access, token, peer, authorization;
    bool allowed;
  };
  // Loopback mode also accepts the IPv4-mapped form of 127.0.0.1. Token mode needs the whole
  // bearer value, so the prefix "s3cre" fails. An empty configured token refuses even an empty
  // bearer.
  const std::vector<Case> cases = {
      {"loopback", "", "127.0.0.1", "", true},
      {"loopback", "", "::1", "", true},
      {"loopback", "", "::ffff:127.0.0.1", "", true},
      {"loopback", "", "10.0.0.7", "", false},
      {"loopback", "", "::ffff:10.0.0.7", "", false},
      {"token", "s3cret", "10.0.0.7", "Bearer s3cret", true},
      {"token", "s3cret", "127.0.0.1", "", false},  // a token setting ignores the address
      {"token", "s3cret", "10.0.0.7", "Bearer s3cre", false},
      {"token", "", "10.0.0.7", "Bearer ", false},  // no token set: nobody
      {"open", "", "10.0.0.7", "", true},
      {"off", "", "127.0.0.1", "", false},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh config, so no access setting or token carries over between cases.
    platform::ServerConfig config;
    config.set("metrics.access", c.access);
    config.metrics_token = c.token;
    EXPECT_EQ(metrics::mayReadMetrics(config, request(c.peer, c.authorization)), c.allowed)
        << c.access << " from " << c.peer << " with '" << c.authorization << "'";
  }
}

// Runs against a real backend started by the fixture. Each request opens its own client connection
// to port_.
class Monitoring : public BackendFixture {
 protected:
  http::response<http::string_body> get(std::string_view path) {
    platform::testing::Client client(port_);
    return client.request(http::verb::get, path);
  }
  // Checks the status and the text-format content type, then parses strictly, so any malformed
  // exposition line fails the test.
  std::map<std::string, double> scrape() {
    auto response = get("/metrics");
    EXPECT_EQ(response.result_int(), 200);
    EXPECT_TRUE(response[http::field::content_type].starts_with("text/plain; version=0.0.4"));
    return parseExposition(response.body());
  }
};

// Counters persist across this backend's requests, so call counts are compared as a difference
// between two scrapes.
TEST_F(Monitoring, HealthReadinessAndMetricsThatMoveWithCalls) {
  startBackend();
  EXPECT_EQ(get("/healthz").result_int(), 200);
  EXPECT_EQ(get("/readyz").result_int(), 200);

  auto before = scrape();
  post("/v1/call/getDefaultBuildingType", R"({"data":{"domains":[]}})");
  // domains is a number here instead of a list, so this call should produce the single 400 error
  // counted below.
  post("/v1/call/getDefaultBuildingType", R"({"data":{"domains":7}})");
  post("/v1/call/no-such-thing", R"({"data":{}})");
  // This commit goes straight to the store, bypassing HTTP, yet it must still show in the store
  // commit metrics.
  store::WriteBatch batch;
  batch.set(store::DocumentPath::parse("notes/one"), store::Value::Map{{"text", "hello"}});
  backend_->store().commit(batch);

  auto after = scrape();
  const std::string calls =
      R"(quillmere_operation_calls_total{operation="getDefaultBuildingType"})";
  // Both calls count toward calls_total, the failed one included, so the difference is exactly 2.
  EXPECT_EQ(after[calls] - before[calls], 2);
  EXPECT_EQ(
      after[R"(quillmere_operation_errors_total{operation="getDefaultBuildingType",status="400"})"],
      1);
  // A name the caller made up is not a label.
  EXPECT_EQ(after[R"(quillmere_operation_calls_total{operation="unknown"})"], 1);
  // Only at least one extra commit is required, since the test can vouch for its own commit alone.
  EXPECT_GE(after["quillmere_store_commits_total"] - before["quillmere_store_commits_total"], 1);
  EXPECT_GE(after[R"(quillmere_store_commit_seconds_bucket{le="+Inf"})"], 1);
  EXPECT_GE(after["quillmere_connections"], 1);  // this scrape's own connection
  EXPECT_GT(after["quillmere_store_bytes"], 0);
  EXPECT_TRUE(after.contains("quillmere_live_listeners"));
}

// Every response must carry an X-Request-Id, and an error body must repeat that same id as
// requestId.
TEST_F(Monitoring, EveryAnswerCarriesARequestIdThatErrorsName) {
  startBackend();
  auto call = [&] {
    platform::testing::Client client(port_);
    return client.request(http::verb::post, "/v1/call/no-such-thing", {}, "{}");
  };
  auto answer = call();
  std::string id(answer["X-Request-Id"]);
  ASSERT_FALSE(id.empty());
  EXPECT_NE(answer.body().find(R"("requestId":")" + id + '"'), std::string::npos) << answer.body();
  // A second call must get a new id, not the previous one.
  EXPECT_NE(std::string(call()["X-Request-Id"]), id);

  // A proxy's well-formed id is kept; anything else is replaced.
  for (auto [given, kept] :
       {std::pair{"lb-42_abc", true}, std::pair{"two words", false}, std::pair{"", false}}) {
    // Uses a raw socket so the X-Request-Id header can be sent exactly as given, or left out
    // entirely.
    boost::asio::io_context ioc;
    boost::asio::ip::tcp::socket socket(ioc);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port_});
    http::request<http::string_body> request{http::verb::get, "/healthz", 11};
    request.set(http::field::host, "127.0.0.1");
    // The empty case sends no header at all.
    if (*given) request.set("X-Request-Id", given);
    http::write(socket, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    EXPECT_EQ(response["X-Request-Id"] == given, kept) << given;
    EXPECT_FALSE(response["X-Request-Id"].empty());
  }
}

TEST_F(Monitoring, MetricsCanBeClosed) {
  // With access off, /metrics answers 404 while /healthz still works.
  startBackend([](platform::ServerConfig& config) { config.set("metrics.access", "off"); });
  EXPECT_EQ(get("/metrics").result_int(), 404);
  EXPECT_EQ(get("/healthz").result_int(), 200);
}

}  // namespace
}  // namespace quillmere::testing
