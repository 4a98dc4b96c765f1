/*
 * Reads typed members out of loosely typed store::Value records, returning empty text, an empty
 * list or the caller's fallback whenever the record is not a map, the key is absent or the member
 * has another type. It also measures and trims UTF-8 text in UTF-16 units, taking each character's
 * byte length from its lead byte, and logs operation failures through spdlog at warning level.
 */
#include "fields.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace quillmere::ai {

std::string textOf(const store::Value& record, std::string_view key) {
  const auto* value = record.isMap() ? record.find(key) : nullptr;
  return value && value->isString() ? value->string() : std::string();
}

// Integers go through std::to_string and doubles through formatNumber; booleans, lists and maps
// give "" just as a missing key does.
std::string textOrNumber(const store::Value& record, std::string_view key) {
  const auto* value = record.isMap() ? record.find(key) : nullptr;
  if (!value) return {};
  if (value->isString()) return value->string();
  if (value->type() == store::Value::Type::kInt) return std::to_string(value->integer());
  if (value->type() == store::Value::Type::kDouble) return formatNumber(value->real());
  return {};
}

std::string formatNumber(double number) {
  // Whole finite values below 1e15 in magnitude are cast, so 3.0 prints "3"; the bound keeps the
  // cast within long long. Anything else, such as 2.5, NaN or infinity, is written by fmt.
  if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<long long>(number));
  }
  return fmt::format("{}", number);
}

std::vector<std::string> textList(const store::Value& record, std::string_view key) {
  std::vector<std::string> out;
  const auto* value = record.isMap() ? record.find(key) : nullptr;
  if (!value || !value->isList()) return out;
  // Non-text elements are skipped and order is kept, so ["a", 1, "b"] gives {"a", "b"}.
  for (const auto& item : value->list()) {
    if (item.isString()) out.push_back(item.string());
  }
  return out;
}

double numberOf(const store::Value& record, std::string_view key, double fallback) {
  const auto* value = record.isMap() ? record.find(key) : nullptr;
  return value && value->isNumber() ? value->number() : fallback;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

void reportError(std::string_view function, std::string_view message, std::string_view context) {
  constexpr std::size_t kContextChars = 300;
  if (context.empty()) {
    spdlog::warn("ai: {} failed: {}", function, message);
  } else {
    spdlog::warn("ai: {} failed: {} (context: {})", function, message,
                 firstCharacters(context, kContextChars));
  }
}

std::string firstCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  std::size_t seen = 0;
  // Example with count 3 on "aé" followed by a four-byte emoji: a and é bring seen to 2, the emoji
  // would bring it to 4, so the loop stops and "aé" is returned.
  while (i < text.size() && seen < count) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A code point beyond the basic plane is two UTF-16 units in the
    // interface's own counting.
    seen += length == 4 ? 2 : 1;
    if (seen > count) break;
    i += length;
  }
  return std::string(text.substr(0, std::min(i, text.size())));
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Same counting as firstCharacters: a lone four-byte character counts 2, any shorter one
    // counts 1.
    count += length == 4 ? 2 : 1;
    i += length;
  }
  return count;
}

}  // namespace quillmere::ai
