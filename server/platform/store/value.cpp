/*
 * Gives Value typed accessors that throw invalid-argument on a type mismatch, and converts
 * Timestamp to and from microseconds. It defines one total order over all values: first by type
 * rank, then within the type, with integers and doubles compared exactly against each other. It
 * also prints values in a compact literal form.
 */
#include "value.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "store_error.h"

namespace quillmere::store {
namespace {

// Indexed by the numeric value of Value::Type, so this order has to follow that enum's declaration
// order.
constexpr std::string_view kTypeNames[] = {"null", "boolean",   "integer", "double",
                                           "text", "timestamp", "list",    "map"};

// Builds messages such as "expected an integer, got text".
[[noreturn]] void wrongType(Value::Type actual, std::string_view wanted) {
  throw StoreError(ErrorCode::kInvalidArgument,
                   "expected " + std::string(wanted) + ", got " +
                       std::string(kTypeNames[static_cast<int>(actual)]));
}

template <typename T>
int threeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// NaN equals NaN and sorts below every other double, so the order stays total. For example,
// compareDoubles(NaN, -inf) is -1.
int compareDoubles(double a, double b) {
  bool nan_a = std::isnan(a), nan_b = std::isnan(b);
  if (nan_a || nan_b) return nan_a == nan_b ? 0 : (nan_a ? -1 : 1);
  return threeWay(a, b);  // -0.0 and 0.0 compare equal here
}

// Mixed pairs go through compareIntDouble rather than converting the integer to double, which
// would round integers above 2^53. The last case swaps the arguments and negates the result.
int compareNumbers(const Value& a, const Value& b) {
  bool int_a = a.type() == Value::Type::kInt, int_b = b.type() == Value::Type::kInt;
  if (int_a && int_b) return threeWay(a.integer(), b.integer());
  if (!int_a && !int_b) return compareDoubles(a.real(), b.real());
  if (int_a) return compareIntDouble(a.integer(), b.real());
  return -compareIntDouble(b.integer(), a.real());
}

}  // namespace

// Floors toward negative infinity so nanoseconds stay non-negative. For example, -1 gives seconds
// -1, rest 999999 and nanoseconds 999999000.
Timestamp Timestamp::fromMicros(std::int64_t micros) {
  std::int64_t seconds = micros / 1'000'000;
  std::int64_t rest = micros % 1'000'000;
  if (rest < 0) {
    rest += 1'000'000;
    --seconds;
  }
  return {seconds, static_cast<std::int32_t>(rest * 1000)};
}

// Sub-microsecond nanoseconds are dropped: 1500 ns adds 1 µs.
std::int64_t Timestamp::micros() const { return seconds * 1'000'000 + nanoseconds / 1000; }

Timestamp Timestamp::now() {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return fromMicros(std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count());
}

Value::Value(Timestamp t) : v_(t) {
  if (!t.valid()) {
    throw StoreError(ErrorCode::kInvalidArgument,
                     "timestamp nanoseconds out of range: " + std::to_string(t.nanoseconds));
  }
}

void Value::throwIntRange() {
  throw StoreError(ErrorCode::kInvalidArgument, "integer exceeds the 64-bit signed range");
}

bool Value::boolean() const {
  if (type() != Type::kBool) wrongType(type(), "a boolean");
  return std::get<bool>(v_);
}

std::int64_t Value::integer() const {
  if (type() != Type::kInt) wrongType(type(), "an integer");
  return std::get<std::int64_t>(v_);
}

double Value::real() const {
  if (type() != Type::kDouble) wrongType(type(), "a double");
  return std::get<double>(v_);
}

// Accepts either numeric type. An integer converted here may round once its magnitude exceeds
// 2^53.
double Value::number() const {
  if (type() == Type::kInt) return static_cast<double>(std::get<std::int64_t>(v_));
  if (type() != Type::kDouble) wrongType(type(), "a number");
  return std::get<double>(v_);
}

const std::string& Value::string() const {
  if (type() != Type::kString) wrongType(type(), "text");
  return std::get<std::string>(v_);
}

Timestamp Value::timestamp() const {
  if (type() != Type::kTimestamp) wrongType(type(), "a timestamp");
  return std::get<Timestamp>(v_);
}

const Value::List& Value::list() const {
  if (type() != Type::kList) wrongType(type(), "a list");
  return std::get<List>(v_);
}

Value::List& Value::list() {
  if (type() != Type::kList) wrongType(type(), "a list");
  return std::get<List>(v_);
}

const Value::Map& Value::map() const {
  if (type() != Type::kMap) wrongType(type(), "a map");
  return std::get<Map>(v_);
}

Value::Map& Value::map() {
  if (type() != Type::kMap) wrongType(type(), "a map");
  return std::get<Map>(v_);
}

// A non-map or a missing key gives nullptr rather than throwing, so a path lookup that meets a
// scalar simply ends.
const Value* Value::find(std::string_view key) const {
  if (type() != Type::kMap) return nullptr;
  const Map& m = std::get<Map>(v_);
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}

// An empty path returns this value itself.
const Value* Value::find(std::span<const std::string> path) const {
  const Value* current = this;
  for (const std::string& key : path) {
    current = current->find(key);
    if (!current) return nullptr;
  }
  return current;
}

// Integers and doubles share rank 2, so numbers of both types interleave by value. The ranks order
// null < bool < number < timestamp < text < list < map.
int Value::typeRank() const {
  switch (type()) {
    case Type::kNull:
      return 0;
    case Type::kBool:
      return 1;
    case Type::kInt:
    case Type::kDouble:
      return 2;
    case Type::kTimestamp:
      return 3;
    case Type::kString:
      return 4;
    case Type::kList:
      return 5;
    case Type::kMap:
      return 6;
  }
  return 0;
}

// Returns the sign of i compared with d, exactly. Take i=3, d=3.5: whole is 3, which equals i, and
// fraction 0.5 > 0 gives -1. Take i=-2, d=-2.5: trunc gives -2, and fraction -0.5 gives 1. NaN
// gives 1, matching NaN sorting lowest.
int compareIntDouble(std::int64_t i, double d) {
  if (std::isnan(d)) return 1;
  // 2^63 is exactly representable; every int64 is below it and at least -2^63.
  constexpr double kTwo63 = 9223372036854775808.0;
  // d of 2^63 or more exceeds every int64. d exactly -2^63 falls through, and the cast below is
  // still exact.
  if (d >= kTwo63) return -1;
  if (d < -kTwo63) return 1;
  double whole = std::trunc(d);
  auto whole_int = static_cast<std::int64_t>(whole);  // exact: |whole| < 2^63
  if (i != whole_int) return i < whole_int ? -1 : 1;
  double fraction = d - whole;
  return fraction > 0 ? -1 : (fraction < 0 ? 1 : 0);
}

// Different ranks decide at once, so any boolean sorts before any number. Equal ranks compare
// within the type.
int compare(const Value& a, const Value& b) {
  int rank_a = a.typeRank(), rank_b = b.typeRank();
  if (rank_a != rank_b) return rank_a < rank_b ? -1 : 1;
  switch (a.type()) {
    case Value::Type::kNull:
      return 0;
    case Value::Type::kBool:
      // false sorts before true.
      return threeWay(a.boolean(), b.boolean());
    case Value::Type::kInt:
    case Value::Type::kDouble:
      return compareNumbers(a, b);
    case Value::Type::kTimestamp:
      return threeWay(a.timestamp(), b.timestamp());
    case Value::Type::kString: {
      // Uses std::string::compare, which orders by char values, not by locale.
      int c = a.string().compare(b.string());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Value::Type::kList: {
      const Value::List& x = a.list();
      const Value::List& y = b.list();
      // Lexicographic by element. When one list is a prefix of the other, the shorter comes first:
      // [1] < [1,2].
      for (std::size_t n = 0; n < x.size() && n < y.size(); ++n) {
        if (int c = compare(x[n], y[n])) return c;
      }
      return threeWay(x.size(), y.size());
    }
    case Value::Type::kMap: {
      const Value::Map& x = a.map();
      const Value::Map& y = b.map();
      // Walks both maps in iteration order, comparing the key of each pair and then its value. The
      // first difference decides; otherwise the map with fewer entries is smaller.
      auto ix = x.begin(), iy = y.begin();
      for (; ix != x.end() && iy != y.end(); ++ix, ++iy) {
        int c = ix->first.compare(iy->first);
        if (c) return c < 0 ? -1 : 1;
        if ((c = compare(ix->second, iy->second))) return c;
      }
      return threeWay(x.size(), y.size());
    }
  }
  return 0;
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
  switch (value.type()) {
    case Value::Type::kNull:
      return out << "null";
    case Value::Type::kBool:
      return out << (value.boolean() ? "true" : "false");
    case Value::Type::kInt:
      return out << value.integer();
    case Value::Type::kDouble: {
      auto flags = out.flags();
      // showpoint keeps the decimal point, so the double 1.0 prints as 1.00000, unlike the integer
      // 1. The saved flags are restored afterwards.
      out << std::showpoint << value.real();
      out.flags(flags);
      return out;
    }
    case Value::Type::kString:
      return out << '"' << value.string() << '"';
    case Value::Type::kTimestamp:
      // Printed as ts(seconds,nanoseconds), for example ts(-1,999999000).
      return out << "ts(" << value.timestamp().seconds << "," << value.timestamp().nanoseconds
                 << ")";
    case Value::Type::kList: {
      out << '[';
      const char* separator = "";
      // std::exchange yields "" for the first item and "," for every later one.
      for (const Value& item : value.list()) out << std::exchange(separator, ",") << item;
      return out << ']';
    }
    case Value::Type::kMap: {
      out << '{';
      const char* separator = "";
      for (const auto& [key, item] : value.map()) {
        out << std::exchange(separator, ",") << '"' << key << "\":" << item;
      }
      return out << '}';
    }
  }
  return out;
}

}  // namespace quillmere::store
