/*
 * Counts failed sign-ins per key within a sliding window of kWindow and refuses further attempts
 * with a 429 AuthError once the count reaches the kind's maximum. Each key's failures are a deque
 * of times, oldest first, and dropOld trims those that have left the window. With a shared store
 * the deque lives in a document named by the key's SHA-256 hex digest: storedFailures rebuilds it,
 * and recordFailure rewrites it inside a transaction. Otherwise it lives in failures_, guarded by
 * mutex_. check, recordFailure and clear all return at once when max_failures is 0 or the key is
 * empty.
 */
#include "sign_in_throttle.h"

#include "auth_collections.h"
#include "auth_error.h"
#include "secrets.h"
#include "sessions.h"

namespace quillmere::auth {
SignInThrottle::Kind SignInThrottle::perAccount() {
  return {kSignInFailures, kMaxFailures,
          "Access to this account has been temporarily disabled due to many failed login "
          "attempts. Try again later."};
}

store::DocumentPath SignInThrottle::failuresPath(const std::string& key) const {
  // The document is named by the key's hex digest rather than the key itself, so every key maps to
  // a name of the same fixed length.
  return store::CollectionPath::parse(kind_.collection).document(sha256Hex(key));
}

// Times are kept oldest first, so trimming stops at the first one still inside the window. A
// failure exactly kWindow old counts as expired (<=).
void SignInThrottle::dropOld(std::deque<TimePoint>& failures, TimePoint now) const {
  while (!failures.empty() && failures.front() + kWindow <= now) failures.pop_front();
}

std::deque<TimePoint> SignInThrottle::storedFailures(const store::Document& document) const {
  std::deque<TimePoint> failures;
  // A missing or non-list "failures" field, and any entry that is not a timestamp, is skipped, so
  // a malformed document reads as fewer failures or none.
  if (const auto* list = document.data.find("failures"); list && list->isList()) {
    for (const auto& time : list->list()) {
      if (time.type() == store::Value::Type::kTimestamp) {
        failures.push_back(fromTimestamp(time.timestamp()));
      }
    }
  }
  dropOld(failures, clock_());
  return failures;
}

void SignInThrottle::refuse() const {
  throw AuthError("auth/too-many-requests", kind_.message,
                  boost::beast::http::status::too_many_requests);
}

void SignInThrottle::check(const std::string& key) {
  if (kind_.max_failures == 0 || key.empty()) return;
  if (shared_) {
    auto document = shared_->get(failuresPath(key));
    if (document && storedFailures(*document).size() >= kind_.max_failures) refuse();
    return;
  }
  std::lock_guard lock(mutex_);
  auto found = failures_.find(key);
  if (found == failures_.end()) return;
  dropOld(found->second, clock_());
  // Refusal is checked before the erase below. A key whose failures have all aged out is erased,
  // so idle keys do not stay in failures_.
  if (found->second.size() >= kind_.max_failures) refuse();
  if (found->second.empty()) failures_.erase(found);
}

void SignInThrottle::recordFailure(const std::string& key) {
  if (kind_.max_failures == 0 || key.empty()) return;
  if (shared_) {
    auto path = failuresPath(key);
    shared_->runTransaction([&](store::Transaction& transaction) {
      auto document = transaction.get(path);
      auto failures = document ? storedFailures(*document) : std::deque<TimePoint>{};
      failures.push_back(clock_());
      // The list is capped at max_failures entries, since check only compares its size with that
      // maximum. With a maximum of 5, a sixth failure is pushed and then the oldest is popped,
      // leaving 5.
      if (failures.size() > kind_.max_failures) failures.pop_front();
      store::Value::List times;
      for (auto time : failures) times.emplace_back(toTimestamp(time));
      transaction.set(path, store::Value::Map{{"failures", std::move(times)}});
    });
    return;
  }
  std::lock_guard lock(mutex_);
  auto now = clock_();
  // When the map is full, every key is swept, dropping expired times and emptied keys. The new key
  // is still added afterwards, so the map can grow past kMaxTracked while all its entries are
  // live.
  if (failures_.size() >= kMaxTracked) {
    for (auto it = failures_.begin(); it != failures_.end();) {
      dropOld(it->second, now);
      it = it->second.empty() ? failures_.erase(it) : std::next(it);
    }
  }
  auto& failures = failures_[key];
  dropOld(failures, now);
  failures.push_back(now);
  if (failures.size() > kind_.max_failures) failures.pop_front();
}

void SignInThrottle::clear(const std::string& key) {
  if (kind_.max_failures == 0 || key.empty()) return;
  if (shared_) {
    auto path = failuresPath(key);
    // Most sign-ins follow no failure: read before writing.
    if (shared_->get(path)) {
      store::WriteBatch batch;
      batch.remove(path);
      shared_->commit(batch);
    }
    return;
  }
  std::lock_guard lock(mutex_);
  // Erasing a key that has no entry does nothing.
  failures_.erase(key);
}

}  // namespace quillmere::auth
