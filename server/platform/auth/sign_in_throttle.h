// SignInThrottle: counts failed sign-ins per (normalised) address and
// refuses further attempts for a while once there are too many. The counts
// live in memory, or, where several server processes share the store, in the
// store (auth_collections.h), so that spreading attempts over the servers
// gains nothing.
//
// Thread-safety: all methods may be called concurrently.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "clock.h"
#include "platform/store/store.h"

namespace quillmere::auth {

class SignInThrottle {
 public:
  static constexpr std::size_t kMaxFailures = 5;
  static constexpr std::chrono::minutes kWindow{15};

  // With `shared`, the counts are kept in that store.
  explicit SignInThrottle(Clock clock, store::Store* shared = nullptr)
      : clock_(std::move(clock)), shared_(shared) {}

  // Throws AuthError("auth/too-many-requests", 429) while `email` is blocked.
  void check(const std::string& email);
  void recordFailure(const std::string& email);
  // A successful sign-in clears the address's count.
  void clear(const std::string& email);

 private:
  void dropOld(std::deque<TimePoint>& failures, TimePoint now) const;
  std::deque<TimePoint> storedFailures(const store::Document& document) const;
  [[noreturn]] static void refuse();

  // Bounds memory under a flood of distinct addresses.
  static constexpr std::size_t kMaxTracked = 100'000;

  Clock clock_;
  store::Store* shared_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<TimePoint>> failures_;
};

}  // namespace quillmere::auth
