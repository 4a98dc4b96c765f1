/*
 * Parses the fixed-layout ISO-8601 text into a store timestamp. Digits and separators are checked
 * at fixed positions first, then the calendar date and clock ranges, then an optional fraction and
 * a required zone suffix. The zone offset is subtracted, so the result counts seconds since the
 * Unix epoch in UTC.
 */
#include "iso_time.h"

#include <chrono>

namespace quillmere::core {
namespace {

namespace chrono = std::chrono;

// Reads exactly `digits` decimal digits at `pos`.
std::optional<int> number(std::string_view text, std::size_t pos, std::size_t digits) {
  // The bounds check comes first, so a short text yields nullopt rather than reading past its end.
  if (pos + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool at(std::string_view text, std::size_t pos, char c) {
  return pos < text.size() && text[pos] == c;
}

}  // namespace

std::optional<store::Timestamp> parseIsoText(std::string_view text) {
  auto year = number(text, 0, 4), month = number(text, 5, 2), day = number(text, 8, 2),
       hour = number(text, 11, 2), minute = number(text, 14, 2), second = number(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second || !at(text, 4, '-') ||
      !at(text, 7, '-') || !at(text, 10, 'T') || !at(text, 13, ':') || !at(text, 16, ':')) {
    return std::nullopt;
  }
  chrono::year_month_day date{chrono::year(*year), chrono::month(unsigned(*month)),
                              chrono::day(unsigned(*day))};
  // date.ok() rejects impossible days such as February 30; a second of 60 is refused too.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;

  std::size_t pos = 19;
  std::int64_t nanos = 0;
  if (at(text, pos, '.')) {
    std::int64_t scale = 100'000'000;
    std::size_t digits = 0;
    // Each digit adds at a tenfold smaller scale, so ".5" gives 500000000 ns; from the tenth digit
    // on the scale is zero and the digits add nothing.
    for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
      nanos += (text[pos] - '0') * scale;
      scale /= 10;
    }
    if (digits == 0) return std::nullopt;
  }
  std::int64_t offset_seconds = 0;
  if (at(text, pos, 'Z') && pos + 1 == text.size()) {
    // UTC
  } else if ((at(text, pos, '+') || at(text, pos, '-')) && pos + 6 == text.size() &&
             at(text, pos + 3, ':')) {
    auto hours = number(text, pos + 1, 2), minutes = number(text, pos + 4, 2);
    if (!hours || !minutes) return std::nullopt;
    // "-05:30" gives -(5*60+30)*60 = -19800, and subtracting it below moves the local time 5.5
    // hours later to UTC.
    offset_seconds = (*hours * 60 + *minutes) * 60 * (text[pos] == '+' ? 1 : -1);
  } else {
    return std::nullopt;
  }
  auto seconds = chrono::sys_days(date).time_since_epoch() / chrono::seconds(1) + *hour * 3600 +
                 *minute * 60 + *second - offset_seconds;
  return store::Timestamp{seconds, static_cast<std::int32_t>(nanos)};
}

}  // namespace quillmere::core
