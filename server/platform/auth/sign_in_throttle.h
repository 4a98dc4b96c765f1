// SignInThrottle: counts failed sign-ins per key (a normalised e-mail
// address, or a client address) and refuses further attempts for a while
// once there are too many. The counts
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

  struct Kind {
    std::string_view collection;              // where shared counts are kept
    std::size_t max_failures = kMaxFailures;  // 0: never refuses
    std::string message;                      // the refusal's text
  };
  // Failures per account (e-mail address).
  static Kind perAccount();

  // With `shared`, the counts are kept in that store.
  explicit SignInThrottle(Clock clock, store::Store* shared = nullptr, Kind kind = perAccount())
      : clock_(std::move(clock)), shared_(shared), kind_(std::move(kind)) {}

  // Throws AuthError("auth/too-many-requests", 429) while `key` is blocked.
  void check(const std::string& key);
  void recordFailure(const std::string& key);
  // A successful sign-in clears the key's count.
  void clear(const std::string& key);

 private:
  void dropOld(std::deque<TimePoint>& failures, TimePoint now) const;
  std::deque<TimePoint> storedFailures(const store::Document& document) const;
  [[noreturn]] void refuse() const;
  store::DocumentPath failuresPath(const std::string& key) const;

  // Bounds memory under a flood of distinct addresses.
  static constexpr std::size_t kMaxTracked = 100'000;

  Clock clock_;
  store::Store* shared_;
  Kind kind_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<TimePoint>> failures_;
};

}  // namespace quillmere::auth
