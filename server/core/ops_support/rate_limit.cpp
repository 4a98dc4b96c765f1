#include "core/ops_support/rate_limit.h"

#include <algorithm>
#include <chrono>

#include "platform/ops/operations.h"

namespace quillmere::core::ops_support {
namespace {

constexpr std::int64_t kCleanupEveryMs = 600'000;
constexpr std::int64_t kKeepMs = 3'600'000;

}  // namespace

bool RateLimiter::isAllowed(const std::string& key, int max_count, std::int64_t window_ms,
                            std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  if (now_ms - last_cleanup_ms_ >= kCleanupEveryMs) cleanup(now_ms);
  auto& times = requests_[key];
  std::erase_if(times, [&](std::int64_t time) { return now_ms - time >= window_ms; });
  if (static_cast<int>(times.size()) >= max_count) return false;
  times.push_back(now_ms);
  return true;
}

void RateLimiter::cleanup(std::int64_t now_ms) {
  last_cleanup_ms_ = now_ms;
  for (auto it = requests_.begin(); it != requests_.end();) {
    std::erase_if(it->second, [&](std::int64_t time) { return now_ms - time > kKeepMs; });
    it = it->second.empty() ? requests_.erase(it) : std::next(it);
  }
}

bool checkRateLimit(std::string_view uid, std::string_view action, int max_count,
                    std::int64_t window_ms) {
  static RateLimiter limiter;
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  return limiter.isAllowed("action:" + std::string(action) + ":" + std::string(uid), max_count,
                           window_ms, now);
}

void requireRateLimit(std::string_view uid, std::string_view action, int max_count,
                      std::int64_t window_ms, const std::string& message) {
  if (!checkRateLimit(uid, action, max_count, window_ms)) {
    throw ops::OperationError(store::ErrorCode::kResourceExhausted, message);
  }
}

}  // namespace quillmere::core::ops_support
