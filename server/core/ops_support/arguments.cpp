/*
 * Validates an operation's argument record. The constructor refuses a non-map or any field outside
 * the accepted names. Each typed reader then fetches one field through find, where null means
 * absent, checks its type and bounds, and throws invalid-argument with the field name quoted. The
 * required readers wrap the optional ones and refuse absence. id, oneOf and idList reuse the text
 * and id checks, and records are bounded by the size of their JSON encoding.
 */
#include "core/ops_support/arguments.h"

#include <algorithm>
#include <cmath>

#include "platform/ops/operations.h"
#include "platform/store/document_path.h"
#include "platform/store/value_json.h"

namespace quillmere::core::ops_support {
namespace {

constexpr std::size_t kMaxIdBytes = 128;

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

void throwInvalid(const std::string& message) {
  throw ops::OperationError(store::ErrorCode::kInvalidArgument, message);
}

// Size is measured on the JSON encoding. A value the encoder rejects is refused with the encoder's
// message instead of a size error.
void requireEncodedSize(const store::Value& value, std::string_view what, std::size_t max_bytes) {
  std::string encoded;
  try {
    encoded = store::encodeJson(value);
  } catch (const store::StoreError& error) {
    throwInvalid(quoted(what) + " cannot be stored: " + error.what());
  }
  if (encoded.size() > max_bytes) throwInvalid(quoted(what) + " is too large.");
}

void requireValidId(std::string_view id, std::string_view what) {
  // Length is checked before validateSegment, so an empty id and one over 128 bytes get the same
  // message.
  if (id.empty() || id.size() > kMaxIdBytes) throwInvalid(quoted(what) + " is not a valid id.");
  try {
    store::validateSegment(id);
  } catch (const store::StoreError&) {
    throwInvalid(quoted(what) + " is not a valid id.");
  }
}

Arguments::Arguments(const store::Value& data, std::initializer_list<std::string_view> known) {
  if (!data.isMap()) throwInvalid("The operation expects a record of arguments.");
  // map_ points into `data`, which must outlive this object.
  map_ = &data.map();
  for (const auto& [key, value] : *map_) {
    if (std::ranges::find(known, std::string_view(key)) == known.end()) {
      throwInvalid("Unknown argument " + quoted(key) + ".");
    }
  }
}

const store::Value* Arguments::find(std::string_view name) const {
  auto found = map_->find(name);
  if (found == map_->end() || found->second.isNull()) return nullptr;
  return &found->second;
}

std::optional<std::string> Arguments::optionalText(std::string_view name,
                                                   std::size_t max_bytes) const {
  const auto* value = find(name);
  if (!value) return std::nullopt;
  if (!value->isString()) throwInvalid(quoted(name) + " must be a text.");
  // The bound is compared with the string's size in bytes.
  if (value->string().size() > max_bytes) {
    throwInvalid(quoted(name) + " is longer than " + std::to_string(max_bytes) + " characters.");
  }
  return value->string();
}

std::string Arguments::text(std::string_view name, std::size_t max_bytes) const {
  auto value = optionalText(name, max_bytes);
  // Present but empty text counts as missing, so text() never returns an empty string.
  if (!value || value->empty()) throwInvalid(quoted(name) + " is required.");
  return *value;
}

std::optional<std::string> Arguments::optionalId(std::string_view name) const {
  // The 128-byte bound is applied as a text limit first. An empty text then fails requireValidId,
  // so a present optional id is never empty.
  auto value = optionalText(name, kMaxIdBytes);
  if (value) requireValidId(*value, name);
  return value;
}

std::string Arguments::id(std::string_view name) const {
  auto value = optionalId(name);
  if (!value) throwInvalid(quoted(name) + " is required.");
  return *value;
}

std::optional<std::string> Arguments::optionalOneOf(
    std::string_view name, std::span<const std::string_view> values) const {
  auto value = optionalText(name, kMaxTextBytes);
  // Matching is exact and case-sensitive against the given values.
  if (value && std::ranges::find(values, std::string_view(*value)) == values.end()) {
    throwInvalid(quoted(name) + " has an unknown value \"" + *value + "\".");
  }
  return value;
}

std::string Arguments::oneOf(std::string_view name,
                             std::span<const std::string_view> values) const {
  auto value = optionalOneOf(name, values);
  if (!value) throwInvalid(quoted(name) + " is required.");
  return *value;
}

namespace {

// A double that is a whole number inside the int64 range (converting one
// outside it is undefined, so the range is checked first).
bool isWholeInt64(double real) {
  // For example, 3.0 passes, 3.5 fails the trunc test, and 1e19 lies past 2^63 and fails before
  // any conversion. -2^63 is included because it converts exactly; 2^63 is excluded.
  return real >= -0x1p63 && real < 0x1p63 && std::trunc(real) == real;
}

}  // namespace

std::optional<std::int64_t> Arguments::optionalInteger(std::string_view name, std::int64_t min,
                                                       std::int64_t max) const {
  const auto* value = find(name);
  if (!value) return std::nullopt;
  std::int64_t number = 0;
  if (value->type() == store::Value::Type::kInt) {
    number = value->integer();
  } else if (value->type() == store::Value::Type::kDouble && isWholeInt64(value->real())) {
    number = static_cast<std::int64_t>(value->real());
  } else {
    throwInvalid(quoted(name) + " must be a whole number.");
  }
  // Bounds are inclusive: with min 1 and max 10, both 1 and 10 pass.
  if (number < min || number > max) {
    throwInvalid(quoted(name) + " must be between " + std::to_string(min) + " and " +
                 std::to_string(max) + ".");
  }
  return number;
}

std::int64_t Arguments::integer(std::string_view name, std::int64_t min, std::int64_t max) const {
  auto value = optionalInteger(name, min, max);
  if (!value) throwInvalid(quoted(name) + " is required.");
  return *value;
}

bool Arguments::flag(std::string_view name, bool fallback) const {
  const auto* value = find(name);
  if (!value) return fallback;
  if (value->type() != store::Value::Type::kBool)
    throwInvalid(quoted(name) + " must be true or false.");
  return value->boolean();
}

const store::Value::Map* Arguments::optionalRecord(std::string_view name) const {
  const auto* value = find(name);
  if (!value) return nullptr;
  if (!value->isMap()) throwInvalid(quoted(name) + " must be a record.");
  // A value that is a valid map can still be refused here if it encodes to more than
  // kMaxRecordBytes.
  requireEncodedSize(*value, name);
  return &value->map();
}

const store::Value::Map& Arguments::record(std::string_view name) const {
  const auto* value = optionalRecord(name);
  if (!value) throwInvalid(quoted(name) + " is required.");
  return *value;
}

std::vector<std::string> Arguments::idList(std::string_view name, std::size_t max_size) const {
  std::vector<std::string> ids;
  const auto* value = find(name);
  if (!value) return ids;
  if (!value->isList()) throwInvalid(quoted(name) + " must be a list of ids.");
  // The count is checked before any entry, so an over-long list is refused without validating its
  // ids. Duplicates are kept, in order.
  if (value->list().size() > max_size) throwInvalid(quoted(name) + " holds too many ids.");
  for (const auto& entry : value->list()) {
    if (!entry.isString()) throwInvalid(quoted(name) + " must be a list of ids.");
    requireValidId(entry.string(), name);
    ids.push_back(entry.string());
  }
  return ids;
}

}  // namespace quillmere::core::ops_support
