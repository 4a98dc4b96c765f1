// Sort keys: byte order must be the Value order, equal values must share a
// key, and type bounds must enclose exactly one type.
#include "platform/store/sort_key.h"

#include <gtest/gtest.h>

#include <cstring>

#include "value_samples.h"

namespace quillmere::store::testing {
namespace {

// Maps any int to -1, 0 or 1, so memcmp results and compare() results can be tested for equality.
int sign(int n) { return (n > 0) - (n < 0); }

// Compares as unsigned bytes over the shared prefix, then a shorter string sorts first: "ab" vs
// "abc" gives -1.
int byteOrder(const std::string& a, const std::string& b) {
  int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c) return sign(c);
  return sign(static_cast<int>(a.size()) - static_cast<int>(b.size()));
}

// Hex form of a key, used only in failure messages.
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// orderedGroups lists groups of values in ascending order; keys within a group must be equal and
// across groups must follow the group index.
TEST(SortKey, ByteOrderFollowsTheGroupTable) {
  const auto& groups = orderedGroups();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    for (std::size_t j = 0; j < groups.size(); ++j) {
      for (const Value& a : groups[i]) {
        for (const Value& b : groups[j]) {
          ASSERT_EQ(byteOrder(sortKey(a), sortKey(b)),
                    sign(static_cast<int>(i) - static_cast<int>(j)))
              << a << " [" << hex(sortKey(a)) << "] vs " << b << " [" << hex(sortKey(b)) << "]";
        }
      }
    }
  }
}

// The fixed seed keeps failures reproducible. Every fourth pair compares a value with a copy of
// itself, or, when it is a list, with that list lengthened by one element, so equal keys and
// prefix keys are both exercised.
TEST(SortKey, ByteOrderAgreesWithCompareOnRandomPairs) {
  std::mt19937_64 random(42);
  for (int n = 0; n < 50000; ++n) {
    Value a = randomValue(random, false);
    Value b = n % 4 == 0 ? a : randomValue(random, false);
    if (n % 4 == 0 && a.isList()) a.list().push_back(randomValue(random, false));
    ASSERT_EQ(byteOrder(sortKey(a), sortKey(b)), sign(compare(a, b)))
        << a << " [" << hex(sortKey(a)) << "] vs " << b << " [" << hex(sortKey(b)) << "]";
  }
}

// Each key begins with the value's type byte, so keys of different types order by that byte alone.
TEST(SortKey, StartsWithTheTypeByte) {
  EXPECT_EQ(hex(sortKey(Value())), "05");
  EXPECT_EQ(hex(sortKey(Value(true))), "0a01");
  EXPECT_EQ(hex(sortKey(Value(1))), "0fbff0000000000000");
  EXPECT_EQ(hex(sortKey(Value(Timestamp{1, 2}))), "14800000000000000100000002");
  EXPECT_EQ(hex(sortKey(Value(std::string("a\0", 2)))), "196100ff0001");
  EXPECT_EQ(hex(sortKey(Value(Value::List{}))), "2d00");
  EXPECT_EQ(hex(sortKey(Value(Value::Map{{"k", Value()}}))), "32196b00010500");
}

// The upper bound is exclusive: a key is inside when lower <= key < upper, and that must hold
// exactly for samples of the bound's own type rank.
TEST(TypeBounds, EncloseExactlyTheValuesOfOneType) {
  std::vector<Value> samples;
  for (const auto& group : orderedGroups())
    samples.insert(samples.end(), group.begin(), group.end());
  for (const Value& bound : samples) {
    std::string lower = typeLowerBound(bound), upper = typeUpperBound(bound);
    for (const Value& value : samples) {
      std::string key = sortKey(value);
      bool inside = byteOrder(lower, key) <= 0 && byteOrder(key, upper) < 0;
      ASSERT_EQ(inside, value.typeRank() == bound.typeRank()) << bound << " bounds " << value;
    }
  }
}

}  // namespace
}  // namespace quillmere::store::testing
