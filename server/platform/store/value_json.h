// The JSON encoding of values, shared by storage and the wire: standard JSON
// except that a timestamp is {"$ts":[seconds,nanoseconds]}, a map key that
// begins with "$" gets one more "$" in front ("$x" is written "$$x"), and a
// number without fraction or exponent that fits in an int64 is an integer
// while any other number is a double. Encoded doubles always carry a fraction
// or an exponent ("2.0"), so integers and doubles survive a round trip.
//
// Thread-safety: all functions may run concurrently (each thread keeps its
// own parser).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "value.h"

namespace quillmere::store {

// Lists and maps nest at most this deep (the outermost counts as 1); deeper
// input is refused rather than risking the stack.
inline constexpr int kMaxValueDepth = 64;

// Throws StoreError(invalid-argument) for NaN or infinity (JSON has no such
// numbers), text that is not valid UTF-8, or nesting beyond kMaxValueDepth.
std::string encodeJson(const Value& value);
void appendJson(std::string& out, const Value& value);

// Appends `text` as a JSON string literal (quotes and escapes); throws
// StoreError(invalid-argument) when it is not valid UTF-8.
void appendJsonString(std::string& out, std::string_view text);

// Throws StoreError(invalid-argument) on malformed JSON, a malformed
// timestamp, an unknown "$" key, a duplicate key, a number out of the double
// range or nesting beyond kMaxValueDepth.
Value decodeJson(std::string_view json);

// The value at a path of map keys inside an encoded map (keys unescaped, as in
// Value); nullopt when a step is missing or is not a map. Throws like
// decodeJson.
std::optional<Value> decodeJsonField(std::string_view json, std::span<const std::string> path);

}  // namespace quillmere::store
