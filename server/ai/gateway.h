// Gateway: the AI calls of every operation go through here. It sends requests
// to the configured provider under a per-account hourly limit, and keeps, per
// signed-in account, a result cache with a lifetime per entry and an in-flight
// table through which concurrent identical requests share one call.
//
// Cache entries live in memory only and are never evicted: a stale entry is
// never read and is overwritten by the next success of its key. Failures are
// never cached.
//
// Thread-safety: all methods may be called concurrently; a producing call runs
// on the thread of the first caller of its key while later callers wait.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ai_request.h"
#include "platform/store/value.h"

namespace quillmere::ai {

inline constexpr std::int64_t kMinuteMs = 60 * 1000;
inline constexpr std::int64_t kDefaultTtlMs = 5 * kMinuteMs;

class Gateway {
 public:
  // Milliseconds since the epoch.
  using Clock = std::function<std::int64_t()>;
  using Producer = std::function<store::Value()>;

  // `calls_per_hour` 0 lifts the limit; unmetered providers are never limited.
  Gateway(std::shared_ptr<Provider> provider, unsigned calls_per_hour, Clock clock = {});

  // Sends the request for `account`; throws AiError (a refusal by the hourly
  // limit says "rate limit").
  std::string callProvider(const std::string& account, const AiRequest& request);

  // The cached result of `key` when younger than its lifetime; else the
  // pending call of `key`; else runs `produce`, caching its result.
  store::Value cachedCall(const std::string& account, const std::string& key,
                          const Producer& produce, std::int64_t ttl_ms = kDefaultTtlMs);
  // Shares a pending call of `key` without reading or writing the cache.
  store::Value sharedCall(const std::string& account, const std::string& key,
                          const Producer& produce);

  // Called after every provider call with its outcome: "ok", "error" or
  // "rate-limited". Set before the gateway is shared.
  using CallObserver = std::function<void(std::string_view outcome)>;
  void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }

  // Where several server processes share one store the hourly limit must
  // count the calls of all of them: when set, `limit(account, per_hour)`
  // decides (true: allowed, and counted) instead of this process's memory.
  // Set before the gateway is shared.
  using SharedLimit = std::function<bool(const std::string& account, unsigned per_hour)>;
  void setSharedLimit(SharedLimit limit) { shared_limit_ = std::move(limit); }

  std::int64_t now() const { return clock_(); }
  const std::shared_ptr<Provider>& provider() const { return provider_; }

 private:
  struct CacheEntry {
    store::Value data;
    std::int64_t timestamp = 0;
    std::int64_t ttl = 0;
  };
  struct AccountTables {
    std::map<std::string, CacheEntry, std::less<>> cache;
    std::map<std::string, std::shared_future<store::Value>, std::less<>> in_flight;
    std::deque<std::int64_t> recent_calls;
  };

  // Counts a call of `account` against its hourly limit; false when the
  // limit is reached (the call is then not counted).
  bool allowCall(const std::string& account);

  store::Value run(const std::string& account, const std::string& key, const Producer& produce,
                   std::optional<std::int64_t> cache_ttl);

  std::shared_ptr<Provider> provider_;
  unsigned calls_per_hour_;
  Clock clock_;
  CallObserver observer_;
  SharedLimit shared_limit_;
  std::mutex mutex_;
  std::map<std::string, AccountTables, std::less<>> accounts_;
};

// Waits for `call` at most `timeout_ms`; when the timer ends first, throws
// AiError(message). The abandoned call keeps running on its own thread and
// its late answer is dropped.
std::string withTimeout(std::function<std::string()> call, std::int64_t timeout_ms,
                        const std::string& message);

// The cache key: the operation's name, a colon and the JSON object of its
// inputs with members in the given order.
std::string cacheKey(
    std::string_view operation,
    std::initializer_list<std::pair<std::string_view, const store::Value*>> inputs);

}  // namespace quillmere::ai
