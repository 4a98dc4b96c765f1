/*
 * Limits how often an account may repeat an action within a sliding window. Counts live in memory
 * by default, or in the store's rateLimits collection once shareRateLimits has set a shared store.
 * checkRateLimit builds the key and picks the backend on each call through the atomic g_shared.
 * Both backends keep the times of allowed calls and refuse once max_count of them lie inside the
 * window. Shared counts quiet for an hour are deleted by a periodic task, while the in-memory
 * limiter prunes itself during calls.
 */
#include "core/ops_support/rate_limit.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "core/ops_support/periodic_task.h"
#include "platform/ops/operations.h"

namespace quillmere::core::ops_support {
namespace {

constexpr std::int64_t kCleanupEveryMs = 600'000;
// The longest window any limit uses.
constexpr std::int64_t kKeepMs = 3'600'000;
constexpr std::size_t kSweepBatch = 200;

std::atomic<store::Store*> g_shared{nullptr};

// A key as a document id: "/" cannot appear in one, so it and "%" are escaped.
std::string documentId(std::string_view key) {
  // For example, key "a/b%c" becomes "a%2Fb%25c". Escaping % as well keeps distinct keys on
  // distinct ids.
  std::string id;
  for (char c : key) {
    if (c == '/') {
      id += "%2F";
    } else if (c == '%') {
      id += "%25";
    } else {
      id += c;
    }
  }
  return id;
}

bool isAllowedShared(store::Store& store, const std::string& key, int max_count,
                     std::int64_t window_ms, std::int64_t now_ms) {
  auto path = store::CollectionPath::parse("rateLimits").document(documentId(key));
  bool allowed = false;
  // Reading, pruning and rewriting the times in one transaction bases each decision on the same
  // count that is written back.
  store.runTransaction([&](store::Transaction& transaction) {
    store::Value::List times;
    if (auto document = transaction.get(path)) {
      if (const auto* stored = document->data.find("times"); stored && stored->isList()) {
        for (const auto& time : stored->list()) {
          // Non-integer entries and times outside the window are dropped. With window 60'000 and
          // now 100'000, a time of 40'001 stays and 40'000 goes.
          if (time.type() == store::Value::Type::kInt && now_ms - time.integer() < window_ms) {
            times.push_back(time);
          }
        }
      }
    }
    allowed = static_cast<int>(times.size()) < max_count;
    // A refused call writes nothing, so it neither counts nor refreshes last.
    if (!allowed) return;
    times.emplace_back(now_ms);
    // `last` lets the sweep find keys that have gone quiet.
    transaction.set(path, store::Value::Map{{"times", std::move(times)}, {"last", now_ms}});
  });
  return allowed;
}

// Whether a shared count's newest call is older than `cutoff_ms` (a count
// written without `last` has none that is newer).
bool quietSince(const store::Document& document, std::int64_t cutoff_ms) {
  const auto* last = document.data.find("last");
  return !last || last->type() != store::Value::Type::kInt || last->integer() < cutoff_ms;
}

}  // namespace

std::size_t sweepSharedRateLimits(store::Store& store, std::int64_t now_ms) {
  // For example, now 10'000'000 gives cutoff 6'400'000, so a key whose last call was at 6'399'999
  // is swept.
  const std::int64_t cutoff = now_ms - kKeepMs;
  std::size_t removed = 0;
  for (;;) {
    store::Query query{store::CollectionPath::parse("rateLimits")};
    query.where("last", store::FilterOp::kLess, store::Value(cutoff)).limitTo(kSweepBatch);
    auto quiet = store.query(query);
    if (quiet.empty()) return removed;
    std::size_t batch_removed = 0;
    // A call made since the query renews its key, which then stays.
    store.runTransaction([&](store::Transaction& transaction) {
      std::vector<store::DocumentPath> still_quiet;
      for (const auto& found : quiet) {
        auto document = transaction.get(found.path);
        if (document && quietSince(*document, cutoff)) still_quiet.push_back(found.path);
      }
      for (const auto& path : still_quiet) transaction.remove(path);
      batch_removed = still_quiet.size();
    });
    removed += batch_removed;
    // A short page means no quiet keys remain, and a full page of 200 triggers another pass. For
    // example, 450 quiet keys take passes of 200, 200 and 50.
    if (quiet.size() < kSweepBatch) return removed;
  }
}

namespace {

std::mutex g_sweep_mutex;
std::unique_ptr<PeriodicTask> g_sweep;  // guarded by g_sweep_mutex

}  // namespace

void shareRateLimits(store::Store* store) {
  std::lock_guard lock(g_sweep_mutex);
  // The old sweep task is destroyed, joining its thread, before the shared store changes, so no
  // old sweep runs during the switch.
  g_sweep.reset();
  g_shared = store;
  if (!store) return;
  g_sweep = std::make_unique<PeriodicTask>(
      "rate limits: sweeping quiet counts failed", std::chrono::minutes(10), [store] {
        auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        if (auto removed = sweepSharedRateLimits(*store, now)) {
          spdlog::info("rate limits: swept {} quiet counts", removed);
        }
      });
}

void unshareRateLimits(store::Store* store) {
  std::lock_guard lock(g_sweep_mutex);
  // The shared store is cleared, and the sweep stopped, only while it is still `store`. Otherwise
  // a later shareRateLimits stays in effect.
  if (g_shared.compare_exchange_strong(store, nullptr)) g_sweep.reset();
}

bool RateLimiter::isAllowed(const std::string& key, int max_count, std::int64_t window_ms,
                            std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  if (now_ms - last_cleanup_ms_ >= kCleanupEveryMs) cleanup(now_ms);
  auto& times = requests_[key];
  // A time at least window_ms old has left the window. A key's entry is created empty on its first
  // use.
  std::erase_if(times, [&](std::int64_t time) { return now_ms - time >= window_ms; });
  if (static_cast<int>(times.size()) >= max_count) return false;
  times.push_back(now_ms);
  return true;
}

void RateLimiter::cleanup(std::int64_t now_ms) {
  last_cleanup_ms_ = now_ms;
  for (auto it = requests_.begin(); it != requests_.end();) {
    std::erase_if(it->second, [&](std::int64_t time) { return now_ms - time > kKeepMs; });
    // Keys left with no times are erased.
    it = it->second.empty() ? requests_.erase(it) : std::next(it);
  }
}

bool checkRateLimit(std::string_view uid, std::string_view action, int max_count,
                    std::int64_t window_ms) {
  static RateLimiter limiter;
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  // For example, action "chat" by uid "u1" gives the key "action:chat:u1" for either backend.
  auto key = "action:" + std::string(action) + ":" + std::string(uid);
  if (auto* shared = g_shared.load()) {
    return isAllowedShared(*shared, key, max_count, window_ms, now);
  }
  return limiter.isAllowed(key, max_count, window_ms, now);
}

void requireRateLimit(std::string_view uid, std::string_view action, int max_count,
                      std::int64_t window_ms, const std::string& message) {
  if (!checkRateLimit(uid, action, max_count, window_ms)) {
    throw ops::OperationError(store::ErrorCode::kResourceExhausted, message);
  }
}

}  // namespace quillmere::core::ops_support
