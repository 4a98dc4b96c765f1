// Value: the cross-type order, numeric equality and typed access.
#include "platform/store/value.h"

#include <gtest/gtest.h>

#include "platform/store/store_error.h"
#include "test_support.h"
#include "value_samples.h"

namespace quillmere::store::testing {
namespace {

// Reduces compare's result to -1, 0 or 1, so only its sign is checked.
int sign(int n) { return (n > 0) - (n < 0); }

TEST(ValueOrder, FollowsTheGroupTable) {
  const auto& groups = orderedGroups();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    for (std::size_t j = 0; j < groups.size(); ++j) {
      for (const Value& a : groups[i]) {
        for (const Value& b : groups[j]) {
          // Group index order is the expected order: a from an earlier group must compare below b.
          int expected = sign(static_cast<int>(i) - static_cast<int>(j));
          ASSERT_EQ(sign(compare(a, b)), expected) << a << " vs " << b;
          // Equality must agree with compare, including across int and double in one group.
          ASSERT_EQ(a == b, expected == 0) << a << " vs " << b;
        }
      }
    }
  }
}

// json_safe is false, so NaN, infinities and 0xFF strings are included.
TEST(ValueOrder, IsAntisymmetricAndTransitiveOnRandomValues) {
  std::mt19937_64 random(7);
  for (int n = 0; n < 3000; ++n) {
    Value a = randomValue(random, false), b = randomValue(random, false),
          c = randomValue(random, false);
    ASSERT_EQ(sign(compare(a, b)), -sign(compare(b, a))) << a << " vs " << b;
    // Transitivity is checked only on triples that happen to come out ordered.
    if (compare(a, b) <= 0 && compare(b, c) <= 0) {
      ASSERT_LE(compare(a, c), 0) << a << " / " << b << " / " << c;
    }
  }
}

TEST(ValueEquality, NumbersCompareByValueButKeepTheirType) {
  Value one(1), one_double(1.0);
  EXPECT_EQ(one, one_double);
  EXPECT_EQ(one.type(), Value::Type::kInt);
  EXPECT_EQ(one_double.type(), Value::Type::kDouble);
  EXPECT_NE(Value(1), Value("1"));
  EXPECT_NE(Value(0), Value(false));
  EXPECT_NE(Value(0), Value());
}

TEST(ValueCompareIntDouble, IsExactBeyondDoublePrecision) {
  constexpr std::int64_t k53 = std::int64_t{1} << 53;
  // Converting k53 + 1 to double rounds to k53 and would compare equal; the exact comparison must
  // still report greater.
  EXPECT_GT(compareIntDouble(k53 + 1, static_cast<double>(k53)), 0);
  EXPECT_LT(compareIntDouble(k53 + 1, static_cast<double>(k53 + 2)), 0);
  EXPECT_EQ(compareIntDouble(3, 3.0), 0);
  EXPECT_LT(compareIntDouble(3, 3.5), 0);
  EXPECT_GT(compareIntDouble(-3, -3.5), 0);
  // 9223372036854775808.0 is 2^63, one above INT64_MAX.
  EXPECT_LT(compareIntDouble(INT64_MAX, 9223372036854775808.0), 0);
  EXPECT_GT(compareIntDouble(INT64_MIN, -1e300), 0);
  // NaN sorts below every integer, as in the group table.
  EXPECT_GT(compareIntDouble(0, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ValueAccess, WrongTypeIsInvalidArgument) {
  EXPECT_EQ(errorCodeOf([] { (void)Value("x").integer(); }), "invalid-argument");
  EXPECT_EQ(errorCodeOf([] { (void)Value(1).real(); }), "invalid-argument");
  EXPECT_EQ(errorCodeOf([] { (void)Value(1).map(); }), "invalid-argument");
  EXPECT_EQ(Value(2).number(), 2.0);
  // Nanoseconds must be below 1'000'000'000.
  EXPECT_EQ(errorCodeOf([] { Value(Timestamp{0, 1'000'000'000}); }), "invalid-argument");
  // 2^63 does not fit in int64.
  EXPECT_EQ(errorCodeOf([] { Value(std::uint64_t{1} << 63); }), "invalid-argument");
}

TEST(ValueFind, FollowsMapKeysOnly) {
  Value value = Value::Map{{"a", Value::Map{{"b", 1}}}, {"list", Value::List{1}}};
  std::vector<std::string> ab{"a", "b"}, ac{"a", "c"}, list0{"list", "0"};
  ASSERT_NE(value.find(ab), nullptr);
  EXPECT_EQ(*value.find(ab), Value(1));
  EXPECT_EQ(value.find(ac), nullptr);
  // Path segments follow only map keys, so "0" does not index into the list.
  EXPECT_EQ(value.find(list0), nullptr);
}

}  // namespace
}  // namespace quillmere::store::testing
