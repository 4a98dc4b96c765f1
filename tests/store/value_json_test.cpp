// The JSON encoding: exact round trips, "$" escaping, integers versus doubles,
// and clear errors on malformed or hostile input.
#include "platform/store/value_json.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"
#include "value_samples.h"

namespace quillmere::store::testing {
namespace {

using L = Value::List;
using M = Value::Map;

// Same JSON text means same types, not only equal values.
void expectIdentical(const Value& a, const Value& b) { EXPECT_EQ(encodeJson(a), encodeJson(b)); }

// A value together with its exact expected JSON text.
struct RoundTrip {
  Value value;
  std::string json;
};

TEST(ValueJson, EncodesAndDecodesTheTable) {
  // Doubles keep ".0" so 1 and 1.0 stay apart, and timestamps become {"$ts":[seconds,nanos]}. A
  // map key that starts with "$" gets one more "$" ("$ts" becomes "$$ts"); a "$" inside a key, as
  // in "a$", is left as it is.
  const RoundTrip cases[] = {
      {Value(), "null"},
      {true, "true"},
      {1, "1"},
      {1.0, "1.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {1e300, "1e+300"},
      {123456.0, "123456.0"},
      {INT64_MIN, "-9223372036854775808"},
      {ts(1, 2), R"({"$ts":[1,2]})"},
      {ts(-5, 999'999'999), R"({"$ts":[-5,999999999]})"},
      {M{{"$ts", 1}}, R"({"$$ts":1})"},
      {M{{"$$x", true}}, R"({"$$$x":true})"},
      {M{{"a$", M{{"$ts", ts(0, 0)}}}}, R"({"a$":{"$$ts":{"$ts":[0,0]}}})"},
      {std::string("q\"b\\c\n\x01\xc3\xa9", 9), R"("q\"b\\c\n\u0001é")"},
      {L{1, 2.5, "x", L{}, M{}}, R"([1,2.5,"x",[],{}])"},
  };
  for (const auto& [value, json] : cases) {
    EXPECT_EQ(encodeJson(value), json);
    // The decoded value is checked through its encoding, so type differences are not hidden.
    expectIdentical(decodeJson(json), value);
  }
}

TEST(ValueJson, ReadsIntegersAndDoublesByTheirWriting) {
  struct Case {
    const char* json;
    Value::Type type;
  };
  // Written without a dot or an exponent and within int64, a number reads as an integer; otherwise
  // it reads as a double, including integers beyond int64.
  const Case cases[] = {
      {"2", Value::Type::kInt},
      {"-0", Value::Type::kInt},
      {"9223372036854775807", Value::Type::kInt},
      {"-9223372036854775808", Value::Type::kInt},
      {"2.0", Value::Type::kDouble},
      {"2e0", Value::Type::kDouble},
      {"9223372036854775808", Value::Type::kDouble},
      {"-9223372036854775809", Value::Type::kDouble},
      {"18446744073709551616", Value::Type::kDouble},
      {"123456789012345678901234567890", Value::Type::kDouble},
  };
  for (const auto& [json, type] : cases) EXPECT_EQ(decodeJson(json).type(), type) << json;
  EXPECT_EQ(decodeJson("18446744073709551616").real(), 18446744073709551616.0);
}

TEST(ValueJson, WideningBigIntegersLeavesTextAlone) {
  // Only the bare number is widened; the quoted digits stay text.
  Value value = decodeJson(R"(["12345678901234567890123", 12345678901234567890123, "\"1"])");
  EXPECT_EQ(value.list()[0], Value("12345678901234567890123"));
  EXPECT_EQ(value.list()[1].type(), Value::Type::kDouble);
  EXPECT_EQ(value.list()[2], Value("\"1"));
}

TEST(ValueJson, RandomValuesSurviveARoundTrip) {
  // Fixed seed, so the same 5000 values are generated on every run.
  std::mt19937_64 random(3);
  for (int n = 0; n < 5000; ++n) {
    Value value = randomValue(random, true);
    std::string json = encodeJson(value);
    Value back = decodeJson(json);
    ASSERT_EQ(encodeJson(back), json);
    ASSERT_EQ(back, value) << json;
  }
}

TEST(ValueJson, RefusesMalformedInput) {
  // Each must be refused with invalid-argument: trailing text, out-of-range numbers, bad UTF-8,
  // duplicate keys, unknown "$" keys, and any "$ts" that is not alone in its map with exactly two
  // integers and nanoseconds from 0 to 999999999.
  const char* cases[] = {
      "",
      "{",
      "[1,]",
      "nul",
      "[1] x",
      "1e400",
      "\"\xff\"",
      R"({"a":1,"a":2})",
      R"({"$x":1})",
      R"({"$ts":"now"})",
      R"({"$ts":[1]})",
      R"({"$ts":[1,2,3]})",
      R"({"$ts":[1,1000000000]})",
      R"({"$ts":[1,-1]})",
      R"({"$ts":[1.5,0]})",
      R"({"$ts":[1,2],"a":1})",
  };
  for (const char* json : cases) {
    EXPECT_EQ(errorCodeOf([&] { decodeJson(json); }), "invalid-argument") << json;
  }
}

std::string nested(int depth, const std::string& inner = "1") {
  // depth list brackets around inner, e.g. nested(2) is "[[1]]".
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(ValueJson, LimitsNesting) {
  EXPECT_NO_THROW(decodeJson(nested(kMaxValueDepth)));
  // A timestamp map inside the deepest list is accepted at the limit.
  EXPECT_NO_THROW(decodeJson(nested(kMaxValueDepth, R"({"$ts":[1,2]})")));
  EXPECT_EQ(errorCodeOf([] { decodeJson(nested(kMaxValueDepth + 1)); }), "invalid-argument");
  // An unclosed million brackets and a 100000-deep nesting are both refused with invalid-argument.
  EXPECT_EQ(errorCodeOf([] { decodeJson(std::string(1'000'000, '[')); }), "invalid-argument");
  EXPECT_EQ(errorCodeOf([] { decodeJson(nested(100'000)); }), "invalid-argument");

  Value deep = 1;
  // kMaxValueDepth wraps still encode; one more wrap is refused.
  for (int n = 0; n < kMaxValueDepth; ++n) deep = L{deep};
  EXPECT_NO_THROW(encodeJson(deep));
  deep = L{deep};
  EXPECT_EQ(errorCodeOf([&] { encodeJson(deep); }), "invalid-argument");
}

TEST(ValueJson, RefusesWhatJsonCannotHold) {
  // NaN, infinity, and bad UTF-8 in a string or in a key have no JSON form.
  const Value cases[] = {
      std::nan(""),
      INFINITY,
      std::string("\xff"),
      M{{"\xc3", 1}},
  };
  for (const Value& value : cases) {
    EXPECT_EQ(errorCodeOf([&] { encodeJson(value); }), "invalid-argument") << value;
  }
}

TEST(ValueJson, DecodesOneField) {
  const std::string json = R"({"a":{"b":[1,2],"$$c":"x"},"t":{"$ts":[1,2]},"n":null})";
  // Only map keys are followed: "$c" finds the escaped "$$c", a list index or a step into a
  // timestamp gives nullopt, and a stored null gives an empty Value.
  auto field = [&](std::vector<std::string> path) { return decodeJsonField(json, path); };
  EXPECT_EQ(field({"a", "b"}), Value(L{1, 2}));
  EXPECT_EQ(field({"a", "$c"}), Value("x"));
  EXPECT_EQ(field({"n"}), Value());
  EXPECT_EQ(field({"t"}), ts(1, 2));
  EXPECT_EQ(field({"a", "c"}), std::nullopt);
  EXPECT_EQ(field({"a", "b", "0"}), std::nullopt);
  EXPECT_EQ(field({"t", "$ts"}), std::nullopt);
  EXPECT_EQ(field({"missing"}), std::nullopt);
}

}  // namespace
}  // namespace quillmere::store::testing
