/*
 * Builds the sample values shared by the store tests: a fixed table of groups listed in ascending
 * compare order, where the values inside one group compare equal, and a seeded random generator
 * whose depth counter bounds nesting. storableSamples passes both sources through storable, which
 * rejects non-finite doubles and NUL bytes in strings or map keys. It takes every qualifying table
 * value in table order first, then random JSON-safe values from one mt19937_64 until it reaches
 * the count.
 */
#include "value_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace quillmere::store::testing {
namespace {

// 2^53: every integer up to here has an exact double, but above it doubles step by 2, so k53 + 1
// has no exact double.
constexpr std::int64_t k53 = std::int64_t{1} << 53;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Value ts(std::int64_t seconds, std::int32_t nanoseconds) {
  return Value(Timestamp{seconds, nanoseconds});
}

// Copies exactly bytes.size() bytes, so callers that build the view with an explicit length keep
// their embedded NUL bytes.
Value text(std::string_view bytes) { return Value(std::string(bytes)); }

}  // namespace

const std::vector<std::vector<Value>>& orderedGroups() {
  using L = Value::List;
  using M = Value::Map;
  // Built once, on the first call. Mixed int/double groups hold only integers whose double is
  // exact. Near 2^63 the doubles are 1024 apart, so kMin + 1024 and kMax - 1023 have exact doubles
  // and get a partner, while kMax - 1000 stands alone. NaN comes before -inf, so it sorts below
  // every number.
  static const std::vector<std::vector<Value>> groups = {
      {Value()},
      {false},
      {true},
      {kNaN, -kNaN},
      {-kInf},
      {-1e300},
      {kMin, static_cast<double>(kMin)},
      {kMin + 1},
      {kMin + 1024, static_cast<double>(kMin + 1024)},
      {-(k53 + 2), static_cast<double>(-(k53 + 2))},
      {-(k53 + 1)},
      {-k53, static_cast<double>(-k53)},
      {-1.5},
      {-1, -1.0},
      {-0.5},
      {0, 0.0, -0.0},
      {std::numeric_limits<double>::denorm_min()},
      {0.5},
      {1, 1.0},
      {k53, static_cast<double>(k53)},
      {k53 + 1},
      {k53 + 2, static_cast<double>(k53 + 2)},
      {k53 + 3},
      {k53 + 4, static_cast<double>(k53 + 4)},
      {kMax - 1023, static_cast<double>(kMax - 1023)},
      {kMax - 1000},
      {kMax},
      {9223372036854775808.0},
      {1e300},
      {kInf},
      {ts(-10'000'000'000, 0)},
      {ts(-1, 999'999'999)},
      {ts(0, 0)},
      {ts(0, 1)},
      {ts(1, 0)},
      {ts(1'000'000'000'000, 0)},
      {text("")},
      {text(std::string_view("\0", 1))},
      {text(std::string_view("\0\0", 2))},
      {text("\x01")},
      {text("A")},
      {text("B")},
      {text("a")},
      {text(std::string_view("a\0", 2))},
      {text(std::string_view("a\0b", 3))},
      {text("a\x01")},
      {text("ab")},
      {text("b")},
      {text("\xc3\xa9")},
      {text("\xef\xbf\xbf")},
      {L{}},
      {L{Value()}},
      {L{Value(), Value()}},
      {L{false}},
      {L{1}, L{1.0}},
      {L{1, "a"}},
      {L{1.5}},
      {L{k53 + 1}},
      {L{k53 + 1, Value()}},
      {L{k53 + 2}},
      {L{ts(0, 0)}},
      {L{""}},
      {L{"a"}},
      {L{"a", Value()}},
      {L{"a\x01"}},
      {L{L{}}},
      {L{L{1}}},
      {L{M{}}},
      {M{}},
      {M{{"", Value()}}},
      {M{{"a", Value()}}},
      {M{{"a", 1}}, M{{"a", 1.0}}},
      {M{{"a", 1}, {"b", 1}}},
      {M{{"a", 2}}},
      {M{{"a\x01", Value()}}},
      {M{{"b", 0}}},
      {M{{"b", M{{"c", 1}}}}},
  };
  return groups;
}

Value randomValue(std::mt19937_64& random, bool json_safe, int depth) {
  // A value in [0, n); n must be nonzero.
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  static const std::int64_t kInts[] = {0,       1,        -1,       7,         k53 - 1, k53,
                                       k53 + 1, k53 + 3,  -k53 - 1, -k53 - 3,  kMin,    kMin + 1,
                                       kMax,    kMax - 1, 1 << 20,  -(1 << 20)};
  // From depth 3 on, only outcomes 0 to 6 can be drawn, so no lists or maps appear and recursion
  // stops.
  switch (pick(depth >= 3 ? 7 : 9)) {
    case 0:
      return Value();
    case 1:
      return Value(pick(2) == 1);
    case 2: {
      // For base == kMax the step is pick(3) - 2, so -2, -1 or 0; for kMin it is pick(3), so 0, 1
      // or 2.
      std::int64_t base = kInts[pick(std::size(kInts))];
      // A step of -1, 0 or +1 that stays within the int64 range.
      std::int64_t step = static_cast<std::int64_t>(pick(3)) - 1 + (base == kMin) - (base == kMax);
      return Value(base + step);
    }
    case 3: {
      static const double kDoubles[] = {0.0,   -0.0,   0.5, -1.5, 1.0, 9007199254740992.0,
                                        1e300, -1e-300};
      // One draw in three takes a fixed edge-case double.
      if (pick(3) == 0) return Value(kDoubles[pick(std::size(kDoubles))]);
      // Any 64-bit pattern, so NaN, infinities and subnormals can appear.
      double d = std::bit_cast<double>(random());
      if (!std::isfinite(d)) {
        if (json_safe) return Value(1.25);
        return Value(d);
      }
      return Value(d);
    }
    case 4:
      // Seconds are -2 to 2, half the time shifted by a full random 64-bit value. Nanoseconds are
      // 999'999'999 one time in three, else 0, 1 or 2.
      return Value(Timestamp{static_cast<std::int64_t>(pick(5)) - 2 +
                                 (pick(2) ? static_cast<std::int64_t>(random()) : 0),
                             static_cast<std::int32_t>(pick(3) == 0 ? 999'999'999 : pick(3))});
    case 5:
    case 6: {
      static const char kBytes[] = {'\0', '\x01', 'a', 'b', 'A'};
      std::string s;
      // Zero to three bytes from a five-byte alphabet, which makes equal strings and shared
      // prefixes common.
      for (std::size_t n = pick(4); n > 0; --n) s.push_back(kBytes[pick(std::size(kBytes))]);
      // A lone 0xFF byte is never valid UTF-8, so it is added only when json_safe is false.
      if (!json_safe && pick(8) == 0) s.push_back('\xff');
      return Value(std::move(s));
    }
    case 7: {
      Value::List list;
      for (std::size_t n = pick(4); n > 0; --n)
        list.push_back(randomValue(random, json_safe, depth + 1));
      return Value(std::move(list));
    }
    default: {
      Value::Map map;
      static const char* kKeys[] = {"", "a", "b", "$ts", "$$", "a.b"};
      for (std::size_t n = pick(4); n > 0; --n) {
        // A repeated key overwrites the earlier entry, so the map can end up smaller than n.
        map[kKeys[pick(std::size(kKeys))]] = randomValue(random, json_safe, depth + 1);
      }
      return Value(std::move(map));
    }
  }
}

namespace {

// Recurses through lists and map values; map keys are checked for NUL as well.
bool storable(const Value& value) {
  switch (value.type()) {
    case Value::Type::kDouble:
      return std::isfinite(value.real());
    case Value::Type::kString:
      return value.string().find('\0') == std::string::npos;
    case Value::Type::kList:
      return std::all_of(value.list().begin(), value.list().end(), storable);
    case Value::Type::kMap:
      for (const auto& [key, item] : value.map()) {
        if (key.find('\0') != std::string::npos || !storable(item)) return false;
      }
      return true;
    // Null, booleans, integers and timestamps are always storable.
    default:
      return true;
  }
}

}  // namespace

// If count is below the number of storable table values, they are all still returned, so the
// result can exceed count.
std::vector<Value> storableSamples(std::uint64_t seed, std::size_t count) {
  std::vector<Value> samples;
  for (const auto& group : orderedGroups()) {
    for (const Value& value : group) {
      if (storable(value)) samples.push_back(value);
    }
  }
  std::mt19937_64 random(seed);
  // Random strings often contain a NUL byte; such draws are discarded, and the loop keeps drawing
  // until enough values pass.
  while (samples.size() < count) {
    Value value = randomValue(random, true);
    if (storable(value)) samples.push_back(value);
  }
  return samples;
}

}  // namespace quillmere::store::testing
