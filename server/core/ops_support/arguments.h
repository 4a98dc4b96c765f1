// Arguments: typed readers over an operation's `data`, refusing what does not
// fit with OperationError("invalid-argument") before anything is written.
//
// An operation names every field it accepts; any other field is refused, so a
// misspelt or smuggled field never reaches the store. A null field counts as
// absent (the interface drops undefined values, and null stands for "none").
//
// Thread-safety: a plain reader over a Value the caller keeps alive.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quillmere::core::ops_support {

// Default upper bound of a text argument, in bytes.
inline constexpr std::size_t kMaxTextBytes = 10'000;
// Upper bound of a record argument once encoded (the store's document bound).
inline constexpr std::size_t kMaxRecordBytes = 1024 * 1024;
// Upper bound of an id list argument.
inline constexpr std::size_t kMaxIdListSize = 1000;

[[noreturn]] void throwInvalid(const std::string& message);

class Arguments {
 public:
  // Throws invalid-argument unless `data` is a map whose fields are all in `known`.
  Arguments(const store::Value& data, std::initializer_list<std::string_view> known);

  // The field, or nullptr when absent or null.
  const store::Value* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }

  // A non-empty text of at most `max_bytes`.
  std::string text(std::string_view name, std::size_t max_bytes = kMaxTextBytes) const;
  // A text (may be empty) when present.
  std::optional<std::string> optionalText(std::string_view name,
                                          std::size_t max_bytes = kMaxTextBytes) const;
  // A document or account id: a valid path segment of at most 128 bytes.
  std::string id(std::string_view name) const;
  std::optional<std::string> optionalId(std::string_view name) const;
  // One of `values` (an enumeration's kAll).
  std::string oneOf(std::string_view name, std::span<const std::string_view> values) const;
  std::optional<std::string> optionalOneOf(std::string_view name,
                                           std::span<const std::string_view> values) const;
  // A whole number within [min, max].
  std::int64_t integer(std::string_view name, std::int64_t min, std::int64_t max) const;
  std::optional<std::int64_t> optionalInteger(std::string_view name, std::int64_t min,
                                              std::int64_t max) const;
  bool flag(std::string_view name, bool fallback = false) const;
  // A map of at most kMaxRecordBytes once encoded.
  const store::Value::Map& record(std::string_view name) const;
  const store::Value::Map* optionalRecord(std::string_view name) const;
  // A list of distinct-or-not ids (each a valid id), at most `max_size` entries.
  std::vector<std::string> idList(std::string_view name,
                                  std::size_t max_size = kMaxIdListSize) const;

 private:
  const store::Value::Map* map_;
};

// Throws invalid-argument when `value` encodes to more than `max_bytes`.
void requireEncodedSize(const store::Value& value, std::string_view what,
                        std::size_t max_bytes = kMaxRecordBytes);

// Throws invalid-argument unless `id` is a valid id (see Arguments::id).
void requireValidId(std::string_view id, std::string_view what);

}  // namespace quillmere::core::ops_support
