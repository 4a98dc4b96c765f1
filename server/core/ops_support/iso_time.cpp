/*
 * Formats a store timestamp as UTC ISO-8601 text with milliseconds, truncating nanoseconds:
 * 1'500'000 ns becomes ".001". isoNow applies this to the current time.
 */
#include "core/ops_support/iso_time.h"

#include <cstdio>
#include <ctime>

namespace quillmere::core::ops_support {

std::string isoText(store::Timestamp time) {
  std::time_t seconds = static_cast<std::time_t>(time.seconds);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(time.nanoseconds / 1'000'000));
  return text;
}

std::string isoNow() { return isoText(store::Timestamp::now()); }

}  // namespace quillmere::core::ops_support
