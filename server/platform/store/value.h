// Value: one value of a document (null, boolean, 64-bit integer, double,
// text, timestamp, list or map with text keys), owning its children. Integers
// and doubles are both numbers: they compare numerically (1 == 1.0) but keep
// their own type, so JSON round trips preserve them.
//
// Ordering is total: first by type rank (null < boolean < number < timestamp
// < text < list < map), then within the type: false < true; numbers
// numerically with NaN first (and NaN equal to NaN, -0.0 equal to 0.0);
// timestamps chronologically; text by UTF-8 bytes; lists element by element,
// then shorter first; maps by sorted keys and values pair by pair, then fewer
// entries first. Equality is "compares equal" under that ordering.
//
// Thread-safety: a Value is a plain value type; concurrent reads are safe.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmere::store {

// A point in time: seconds since the Unix epoch and 0..999,999,999 nanoseconds.
struct Timestamp {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;

  auto operator<=>(const Timestamp&) const = default;

  // True when nanoseconds is within 0..999,999,999.
  bool valid() const { return nanoseconds >= 0 && nanoseconds <= 999'999'999; }

  static Timestamp fromMicros(std::int64_t micros);
  // Microseconds since the epoch, rounded down.
  std::int64_t micros() const;
  // The system clock now, at microsecond precision (the store's precision).
  static Timestamp now();
};

class Value {
 public:
  using List = std::vector<Value>;
  // Keys sorted by UTF-8 bytes (std::string compares as unsigned bytes).
  using Map = std::map<std::string, Value, std::less<>>;

  enum class Type : std::uint8_t { kNull, kBool, kInt, kDouble, kString, kTimestamp, kList, kMap };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  // Any integer type except bool; throws StoreError(invalid-argument) when an
  // unsigned value exceeds the int64 range.
  template <std::integral I>
  requires(!std::same_as<I, bool>) Value(I i) : v_(checkedInt(i)) {}
  Value(double d) : v_(d) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  // Other pointers would silently become booleans.
  Value(const void*) = delete;
  // Throws StoreError(invalid-argument) when nanoseconds are out of range.
  Value(Timestamp t);
  Value(List l) : v_(std::move(l)) {}
  Value(Map m) : v_(std::move(m)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::kNull; }
  bool isNumber() const { return type() == Type::kInt || type() == Type::kDouble; }
  bool isString() const { return type() == Type::kString; }
  bool isList() const { return type() == Type::kList; }
  bool isMap() const { return type() == Type::kMap; }

  // Typed access; each throws StoreError(invalid-argument) on another type.
  bool boolean() const;
  std::int64_t integer() const;
  double real() const;    // a double only; see number() for both kinds
  double number() const;  // an integer or a double, as a double
  const std::string& string() const;
  Timestamp timestamp() const;
  const List& list() const;
  List& list();
  const Map& map() const;
  Map& map();

  // Follows map keys; nullptr when a step is missing or not a map.
  const Value* find(std::string_view key) const;
  const Value* find(std::span<const std::string> path) const;

  // Position of the type in the cross-type order (numbers share one rank).
  int typeRank() const;

 private:
  template <std::integral I>
  static std::int64_t checkedInt(I i) {
    if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
      if (i > static_cast<std::make_unsigned_t<std::int64_t>>(INT64_MAX)) throwIntRange();
    }
    return static_cast<std::int64_t>(i);
  }
  [[noreturn]] static void throwIntRange();

  std::variant<std::monostate, bool, std::int64_t, double, std::string, Timestamp, List, Map> v_;
};

// Negative, zero or positive as a is before, equal to or after b.
int compare(const Value& a, const Value& b);
// Compares an integer with a double exactly (no rounding); NaN is lowest.
int compareIntDouble(std::int64_t i, double d);

inline bool operator==(const Value& a, const Value& b) { return compare(a, b) == 0; }
inline std::weak_ordering operator<=>(const Value& a, const Value& b) {
  int c = compare(a, b);
  return c < 0 ? std::weak_ordering::less
               : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

// A readable rendering for messages and test output (JSON-like, not the wire
// encoding).
std::ostream& operator<<(std::ostream& out, const Value& value);

}  // namespace quillmere::store
