/*
 * Sends AI requests through a per-account hourly limit to the provider, and de-duplicates work.
 * run() first checks the account's result cache, then joins a call already in flight for the same
 * key, and otherwise produces the result itself while later callers wait on its shared future. One
 * mutex guards all per-account tables, but providers and producers run outside it. cacheKey builds
 * the keys that cachedCall and sharedCall share.
 */
#include "gateway.h"

#include <chrono>
#include <thread>

#include "platform/store/value_json.h"

namespace quillmere::ai {
namespace {

constexpr std::int64_t kHourMs = 60 * kMinuteMs;

std::int64_t systemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Gateway::Gateway(std::shared_ptr<Provider> provider, unsigned calls_per_hour, Clock clock)
    : provider_(std::move(provider)),
      calls_per_hour_(calls_per_hour),
      clock_(clock ? std::move(clock) : Clock(systemNowMs)) {}

bool Gateway::allowCall(const std::string& account) {
  // A shared limit replaces the local window entirely; the local deque is then left untouched.
  if (shared_limit_) return shared_limit_(account, calls_per_hour_);
  std::lock_guard lock(mutex_);
  auto& recent = accounts_[account].recent_calls;
  auto now = clock_();
  while (!recent.empty() && now - recent.front() >= kHourMs) recent.pop_front();
  if (recent.size() >= calls_per_hour_) return false;
  recent.push_back(now);
  return true;
}

std::string Gateway::callProvider(const std::string& account, const AiRequest& request) {
  if (provider_->metered() && calls_per_hour_ > 0 && !allowCall(account)) {
    if (observer_) observer_("rate-limited");
    throw AiError("AI rate limit reached: this account may make " +
                  std::to_string(calls_per_hour_) + " AI calls per hour.");
  }
  try {
    auto answer = provider_->generate(request);
    if (observer_) observer_("ok");
    return answer;
  } catch (...) {
    if (observer_) observer_("error");
    // Rethrowing keeps the provider's own exception type and message after the observer has
    // recorded the error.
    throw;
  }
}

store::Value Gateway::cachedCall(const std::string& account, const std::string& key,
                                 const Producer& produce, std::int64_t ttl_ms) {
  return run(account, key, produce, ttl_ms);
}

store::Value Gateway::sharedCall(const std::string& account, const std::string& key,
                                 const Producer& produce) {
  return run(account, key, produce, std::nullopt);
}

store::Value Gateway::run(const std::string& account, const std::string& key,
                          const Producer& produce, std::optional<std::int64_t> cache_ttl) {
  std::promise<store::Value> promise;
  {
    std::unique_lock lock(mutex_);
    auto& tables = accounts_[account];
    if (cache_ttl) {
      auto cached = tables.cache.find(key);
      if (cached != tables.cache.end() &&
          clock_() - cached->second.timestamp < cached->second.ttl) {
        return cached->second.data;
      }
    }
    auto pending = tables.in_flight.find(key);
    if (pending != tables.in_flight.end()) {
      auto shared = pending->second;
      // The mutex is released before waiting, so the producing thread can take it to publish its
      // result.
      lock.unlock();
      return shared.get();
    }
    tables.in_flight.emplace(key, promise.get_future().share());
  }

  try {
    auto result = produce();
    {
      std::lock_guard lock(mutex_);
      auto& tables = accounts_[account];
      // For cachedCall the cache write and the in-flight removal happen under one lock, so a later
      // caller finds either the pending future or the fresh entry.
      if (cache_ttl) tables.cache[key] = CacheEntry{result, clock_(), *cache_ttl};
      tables.in_flight.erase(key);
    }
    promise.set_value(result);
    return result;
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      // Failures leave the in-flight table so the next caller tries again, while callers already
      // waiting get the same exception through the shared future.
      accounts_[account].in_flight.erase(key);
    }
    promise.set_exception(std::current_exception());
    throw;
  }
}

std::string withTimeout(std::function<std::string()> call, std::int64_t timeout_ms,
                        const std::string& message) {
  // The promise is shared with the thread, so it stays alive after this function has thrown on
  // timeout.
  auto promise = std::make_shared<std::promise<std::string>>();
  auto answer = promise->get_future();
  std::thread([promise, call = std::move(call)] {
    try {
      promise->set_value(call());
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  }).detach();
  if (answer.wait_for(std::chrono::milliseconds(timeout_ms)) == std::future_status::timeout) {
    throw AiError(message);
  }
  return answer.get();
}

std::string cacheKey(
    std::string_view operation,
    std::initializer_list<std::pair<std::string_view, const store::Value*>> inputs) {
  std::string key(operation);
  key += ":{";
  bool first = true;
  for (const auto& [name, value] : inputs) {
    if (!first) key += ',';
    first = false;
    store::appendJsonString(key, name);
    key += ':';
    // A null input pointer is written as a default-constructed Value; inputs listed in another
    // order give a different key.
    store::appendJson(key, value ? *value : store::Value());
  }
  key += '}';
  return key;
}

}  // namespace quillmere::ai
