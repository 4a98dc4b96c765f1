// Sort keys: byte strings whose memcmp order is the Value order, so SQL can
// compare, index and sort values it knows nothing about.
//
//   null       0x05
//   boolean    0x0a, 0x00 | 0x01
//   number     0x0f, the double with the order-preserving bit flip, big-endian;
//              an integer a double cannot hold exactly (beyond +-2^53) uses the
//              double just below it, then 0xff and the int64 with its sign bit
//              flipped, big-endian. NaN is all zero bytes; -0.0 is written as 0.0.
//   timestamp  0x14, seconds (int64, sign bit flipped), nanoseconds (uint32), big-endian
//   text       0x19, the bytes with 0x00 written as 0x00 0xff, then 0x00 0x01
//   list       0x2d, each element's key, then 0x00
//   map        0x32, for each key in byte order its text key then the value's key, then 0x00
//
// Every key of one type begins with that type's byte, so a range condition
// stays inside its type when bounded by typeLowerBound/typeUpperBound.
//
// Thread-safety: pure functions.
#pragma once

#include <string>

#include "value.h"

namespace quillmere::store {

std::string sortKey(const Value& value);
void appendSortKey(std::string& out, const Value& value);

// The first byte shared by every key of the value's type (inclusive bound).
std::string typeLowerBound(const Value& value);
// The first byte after every key of the value's type (exclusive bound).
std::string typeUpperBound(const Value& value);

}  // namespace quillmere::store
