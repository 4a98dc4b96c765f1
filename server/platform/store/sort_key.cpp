/*
 * Encodes a Value as bytes whose bytewise order follows the value order: a type byte, then a
 * big-endian payload. Integers and doubles share one type byte and the double encoding, so 1 and
 * 1.0 give identical keys, while lists and maps nest their elements' keys before a 0x00 end byte.
 * typeLowerBound and typeUpperBound give one-byte range limits around every key of a value's type.
 */
#include "sort_key.h"

#include <bit>
#include <cmath>

namespace quillmere::store {
namespace {

// Type bytes ascend in value order and lie five apart; kEnd is below all of them, so a list that
// is a prefix of another sorts first.
constexpr char kNull = 0x05;
constexpr char kBool = 0x0a;
constexpr char kNumber = 0x0f;
constexpr char kTimestamp = 0x14;
constexpr char kText = 0x19;
constexpr char kList = 0x2d;
constexpr char kMap = 0x32;
constexpr char kEnd = 0x00;

char typeByte(const Value& value) {
  switch (value.type()) {
    case Value::Type::kNull:
      return kNull;
    case Value::Type::kBool:
      return kBool;
    case Value::Type::kInt:
    case Value::Type::kDouble:
      return kNumber;
    case Value::Type::kTimestamp:
      return kTimestamp;
    case Value::Type::kString:
      return kText;
    case Value::Type::kList:
      return kList;
    case Value::Type::kMap:
      return kMap;
  }
  return kNull;
}

void appendBigEndian(std::string& out, std::uint64_t bits, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((bits >> shift) & 0xff));
  }
}

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

void appendDouble(std::string& out, double d) {
  if (std::isnan(d)) {
    appendBigEndian(out, 0, 8);  // below -infinity, whose flipped form is 0x000f...
    return;
  }
  if (d == 0) d = 0.0;  // -0.0 equals 0.0
  auto bits = std::bit_cast<std::uint64_t>(d);
  // Negatives have every bit inverted and the rest gain the sign bit, so unsigned order is numeric
  // order: 1.0 (0x3FF0…) becomes 0xBFF0…, and -1.0 (0xBFF0…) becomes 0x400F…, below it.
  bits = (bits & kSignBit) ? ~bits : (bits | kSignBit);
  appendBigEndian(out, bits, 8);
}

void appendInt(std::string& out, std::int64_t i) {
  constexpr std::int64_t kExact = std::int64_t{1} << 53;
  // Every integer of magnitude up to 2^53 is an exact double, so it takes the plain double key.
  if (i >= -kExact && i <= kExact) {
    appendDouble(out, static_cast<double>(i));
    return;
  }
  // Round toward minus infinity so the integer sorts after its double prefix
  // and before the next double; an exactly representable integer gets no
  // suffix so that it equals the double of the same value.
  double d = static_cast<double>(i);
  int c = compareIntDouble(i, d);
  if (c == 0) {
    appendDouble(out, d);
    return;
  }
  if (c < 0) d = std::nextafter(d, -INFINITY);
  appendDouble(out, d);
  // 0xff sorts above anything that can follow a number inside a list or map
  // (a type byte or an end byte), so the integer stays after its double.
  out.push_back(static_cast<char>(0xff));
  // Integers sharing one double prefix then order by their own value; the flipped sign bit puts
  // negative int64 values first.
  appendBigEndian(out, static_cast<std::uint64_t>(i) ^ kSignBit, 8);
}

void appendText(std::string& out, const std::string& text) {
  out.push_back(kText);
  for (char c : text) {
    out.push_back(c);
    // A zero byte gets 0xff after it so it sorts above the 0x00 0x01 terminator: "a" ends 0x00
    // 0x01 while "a\0" continues 0x00 0xff, so "a" sorts first.
    if (c == 0) out.push_back(static_cast<char>(0xff));
  }
  out.push_back(0x00);
  out.push_back(0x01);
}

}  // namespace

void appendSortKey(std::string& out, const Value& value) {
  switch (value.type()) {
    case Value::Type::kNull:
      out.push_back(kNull);
      return;
    case Value::Type::kBool:
      out.push_back(kBool);
      out.push_back(value.boolean() ? 0x01 : 0x00);
      return;
    case Value::Type::kInt:
      out.push_back(kNumber);
      appendInt(out, value.integer());
      return;
    case Value::Type::kDouble:
      out.push_back(kNumber);
      appendDouble(out, value.real());
      return;
    case Value::Type::kTimestamp: {
      Timestamp t = value.timestamp();
      out.push_back(kTimestamp);
      // The flipped sign bit puts seconds before the epoch first; nanoseconds only break ties
      // within one second.
      appendBigEndian(out, static_cast<std::uint64_t>(t.seconds) ^ kSignBit, 8);
      appendBigEndian(out, static_cast<std::uint32_t>(t.nanoseconds), 4);
      return;
    }
    case Value::Type::kString:
      appendText(out, value.string());
      return;
    case Value::Type::kList:
      out.push_back(kList);
      for (const Value& item : value.list()) appendSortKey(out, item);
      out.push_back(kEnd);
      return;
    case Value::Type::kMap:
      out.push_back(kMap);
      for (const auto& [key, item] : value.map()) {
        appendText(out, key);
        appendSortKey(out, item);
      }
      out.push_back(kEnd);
      return;
  }
}

std::string sortKey(const Value& value) {
  std::string out;
  appendSortKey(out, value);
  return out;
}

std::string typeLowerBound(const Value& value) { return std::string(1, typeByte(value)); }

std::string typeUpperBound(const Value& value) {
  // Adding one to the type byte gives a byte that is no type byte, so it bounds every key of this
  // type and no other.
  return std::string(1, static_cast<char>(typeByte(value) + 1));
}

}  // namespace quillmere::store
