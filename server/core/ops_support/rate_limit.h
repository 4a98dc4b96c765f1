// checkRateLimit: a per-account sliding-window limiter for actions such as
// chat messages. Keys are "action:" + action + ":" + account id. A refused
// call is not counted. Entries older than an hour are dropped at most every
// ten minutes, so idle keys do not accumulate.
//
// Where several server processes share one store, the counts live in it
// instead (shareRateLimits), so that calls spread over the servers add up.
//
// Thread-safety: RateLimiter is internally synchronised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

namespace quillmere::core::ops_support {

class RateLimiter {
 public:
  // True (and counted) when fewer than `max_count` allowed calls of `key`
  // lie within `window_ms` before `now_ms`.
  bool isAllowed(const std::string& key, int max_count, std::int64_t window_ms,
                 std::int64_t now_ms);

 private:
  void cleanup(std::int64_t now_ms);

  std::mutex mutex_;
  std::map<std::string, std::vector<std::int64_t>, std::less<>> requests_;
  std::int64_t last_cleanup_ms_ = 0;
};

// Counts calls in `store` from now on: one document per key in the
// `rateLimits` collection (no read rule names it), holding the times of the
// calls allowed within the last window and the newest (`last`); a thread
// sweeps the counts of quiet keys (below) every ten minutes. nullptr counts
// in memory again. Set before serving; `unshareRateLimits(store)` undoes it
// only if it is still that store's.
void shareRateLimits(store::Store* store);
void unshareRateLimits(store::Store* store);

// Deletes the shared counts of keys with no allowed call in the hour before
// `now_ms` (no limit's window is longer), a batch per transaction; returns
// how many.
std::size_t sweepSharedRateLimits(store::Store& store, std::int64_t now_ms);

// The server's limiter, with the wall clock.
bool checkRateLimit(std::string_view uid, std::string_view action, int max_count = 5,
                    std::int64_t window_ms = 60'000);

// checkRateLimit that throws OperationError(resource-exhausted, `message`) when refused.
void requireRateLimit(std::string_view uid, std::string_view action, int max_count,
                      std::int64_t window_ms, const std::string& message);

}  // namespace quillmere::core::ops_support
