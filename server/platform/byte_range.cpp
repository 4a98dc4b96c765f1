/*
 * Parses one "bytes=first-last", "bytes=first-" or "bytes=-N" range against a body of `size`
 * bytes. A malformed value or several ranges yield kWhole, and a range that starts at or past the
 * end yields kUnsatisfiable.
 */
#include "byte_range.h"

#include <charconv>
#include <optional>

namespace quillmere::platform {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A non-empty run of digits; nullopt for anything else or an overflow.
std::optional<std::size_t> number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12a" fails. A leading '-' or '+' is not accepted for an
  // unsigned type.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ByteRange parseByteRange(std::string_view header, std::size_t size) {
  constexpr std::string_view kUnit = "bytes=";
  header = trimmed(header);
  if (!header.starts_with(kUnit)) return {};
  auto spec = trimmed(header.substr(kUnit.size()));
  if (spec.find(',') != std::string_view::npos) return {};  // several ranges: send it whole
  auto dash = spec.find('-');
  if (dash == std::string_view::npos) return {};
  auto from = trimmed(spec.substr(0, dash));
  auto to = trimmed(spec.substr(dash + 1));

  if (from.empty()) {  // the last N bytes
    auto suffix = number(to);
    if (!suffix) return {};
    if (*suffix == 0 || size == 0) return {ByteRange::Kind::kUnsatisfiable};
    // For a 1000-byte body, "bytes=-500" gives 500..999, and "bytes=-5000" is clamped to the whole
    // body, 0..999.
    auto length = std::min(*suffix, size);
    return {ByteRange::Kind::kPart, size - length, size - 1};
  }
  auto first = number(from);
  if (!first) return {};
  // The end defaults to the last byte, and a larger given end is clamped: "bytes=100-99999" on
  // 1000 bytes gives 100..999. A reversed range such as "5-3" is ignored, and the whole body is
  // sent.
  std::size_t last = size == 0 ? 0 : size - 1;
  if (!to.empty()) {
    auto given = number(to);
    if (!given || *given < *first) return {};
    last = std::min(*given, last);
  }
  // When size is 0, every first position is at or past the end, so any range with a start is
  // unsatisfiable.
  if (*first >= size) return {ByteRange::Kind::kUnsatisfiable};
  return {ByteRange::Kind::kPart, *first, last};
}

}  // namespace quillmere::platform
