// The account service's clock, injectable so that expiry can be tested
// without waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace quillmere::auth {

using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;

inline Clock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

inline std::int64_t toMillis(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace quillmere::auth
