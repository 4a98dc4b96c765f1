/*
 * Keeps sign-in sessions in the store under the SHA-256 hex of their token, so the token itself
 * only goes back to the client. open creates a record, renew extends it in a transaction, revoke
 * and revokeAll remove records, and caller turns a token into an api::Caller, cached per digest.
 * Each removal is followed by forget or forgetAccount and then ended(uid). Forgetting bumps
 * generation_, which caller compares so that it does not cache reads a concurrent removal has made
 * stale.
 */
#include "sessions.h"

#include "auth_collections.h"
#include "auth_error.h"
#include "platform/api/caller_profile.h"
#include "secrets.h"

namespace quillmere::auth {
namespace {

using store::CollectionPath;
using store::Value;

store::DocumentPath sessionPath(const std::string& digest) {
  return CollectionPath::parse(kSessions).document(digest);
}

[[noreturn]] void expired() {
  throw AuthError("auth/user-token-expired", "The session has expired. Please sign in again.",
                  boost::beast::http::status::unauthorized);
}

bool boolField(const Value& data, std::string_view field) {
  const auto* value = data.find(field);
  return value && value->type() == Value::Type::kBool && value->boolean();
}

}  // namespace

// Store timestamps hold microseconds, so finer parts of a TimePoint are truncated.
store::Timestamp toTimestamp(TimePoint t) {
  return store::Timestamp::fromMicros(
      std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count());
}

TimePoint fromTimestamp(store::Timestamp t) {
  return TimePoint(
      std::chrono::duration_cast<TimePoint::duration>(std::chrono::microseconds(t.micros())));
}

Sessions::Sessions(store::Store& store, Clock clock, std::chrono::hours lifetime)
    : store_(store), clock_(std::move(clock)), lifetime_(lifetime) {}

// Expiry is now + lifetime_, and only the token's digest is written.
Sessions::Opened Sessions::open(const std::string& uid, bool anonymous) {
  auto token = randomToken();
  auto now = clock_();
  auto expires = now + lifetime_;
  store::WriteBatch batch;
  batch.create(sessionPath(sha256Hex(token)), Value::Map{{"uid", uid},
                                                         {"anonymous", anonymous},
                                                         {"createdAt", toTimestamp(now)},
                                                         {"expiresAt", toTimestamp(expires)}});
  store_.commit(batch);
  return {std::move(token), expires};
}

Sessions::Renewed Sessions::renew(std::string_view token) {
  // A malformed token is treated like an expired session.
  if (!looksLikeToken(token)) expired();
  auto digest = sha256Hex(token);
  auto path = sessionPath(digest);
  Renewed renewed;
  bool live = false;
  std::string expired_uid;
  // The transaction body may run more than once, so its results are reset at the start of each
  // run.
  store_.runTransaction([&](store::Transaction& tx) {
    auto now = clock_();
    auto session = tx.get(path);
    live = false;
    expired_uid.clear();
    if (!session) return;
    // An expired session is removed in the same transaction, and the listener is told only after
    // it commits.
    if (fromTimestamp(session->data.find("expiresAt")->timestamp()) <= now) {
      expired_uid = session->data.find("uid")->string();
      tx.remove(path);
      return;
    }
    live = true;
    // Each renewal slides the expiry to now + lifetime_.
    renewed = {session->data.find("uid")->string(), now + lifetime_};
    tx.update(path, {{"expiresAt", toTimestamp(renewed.expiresAt)}});
  });
  // The cached entry held the old expiry, so it is dropped after the transaction whatever its
  // outcome.
  forget(digest);
  if (!expired_uid.empty()) ended(expired_uid);
  if (!live) expired();
  return renewed;
}

void Sessions::revoke(std::string_view token) {
  // Malformed tokens are ignored. A well-formed token with no record removes nothing and notifies
  // nobody.
  if (!looksLikeToken(token)) return;
  auto digest = sha256Hex(token);
  auto path = sessionPath(digest);
  auto session = store_.get(path);  // whose it was, for the ended listener
  store::WriteBatch batch;
  batch.remove(path);
  store_.commit(batch);
  forget(digest);  // after the removal: see caller()
  if (session) ended(session->data.find("uid")->string());
}

void Sessions::revokeAll(const std::string& uid) {
  // Removes in pages of at most kMaxBatchWrites until a page comes back short. Were the limit 500,
  // 1200 sessions would take pages of 500, 500 and 200.
  while (true) {
    auto sessions = store_.query(store::Query{CollectionPath::parse(kSessions)}
                                     .where("uid", store::FilterOp::kEqual, uid)
                                     .limitTo(store::kMaxBatchWrites));
    if (sessions.empty()) break;
    store::WriteBatch batch;
    for (const auto& session : sessions) batch.remove(session.path);
    store_.commit(batch);
    if (sessions.size() < store::kMaxBatchWrites) break;
  }
  // The cache and the listener are updated once, after all pages.
  forgetAccount(uid);
  ended(uid);
}

void Sessions::standingChanged(const std::string& uid) {
  forgetAccount(uid);
  ended(uid);
}

void Sessions::forgetAccount(const std::string& uid) {
  std::lock_guard lock(mutex_);
  // Bumping generation_ marks any caller() read still in flight as stale, even when no entry
  // matches.
  ++generation_;
  std::erase_if(cache_, [&](const auto& entry) { return entry.second.caller.uid == uid; });
}

void Sessions::endedElsewhere(const std::string& digest, const std::string& uid) {
  forget(digest);
  ended(uid);
}

void Sessions::forget(const std::string& digest) {
  std::lock_guard lock(mutex_);
  ++generation_;
  cache_.erase(digest);
}

api::Caller Sessions::caller(std::string_view token) {
  // A malformed or unknown token gives a default Caller.
  if (!looksLikeToken(token)) return {};
  auto digest = sha256Hex(token);
  auto now = clock_();
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    generation = generation_;
    auto found = cache_.find(digest);
    if (found != cache_.end()) {
      // A cached entry is used only while both its own cache lifetime and the session's expiry are
      // still ahead.
      if (now < found->second.cachedUntil && now < found->second.expiresAt) {
        return found->second.caller;
      }
      cache_.erase(found);
    }
  }
  auto path = sessionPath(digest);
  auto session = store_.get(path);
  if (!session) return {};
  auto expires = fromTimestamp(session->data.find("expiresAt")->timestamp());
  if (expires <= now) {
    // Removed before the notice, so that callers the listener resolves again
    // find no session rather than announce it a second time.
    store::WriteBatch batch;
    batch.remove(path);
    store_.commit(batch);
    forget(digest);
    ended(session->data.find("uid")->string());
    return {};
  }
  api::Caller caller;
  caller.uid = session->data.find("uid")->string();
  caller.guest = boolField(session->data, "anonymous");
  auto profile = store_.get(api::profilePath(caller.uid));
  // Admin standing is read from the profile on every cache miss, so standingChanged only has to
  // drop cache entries.
  caller.admin = api::adminByProfile(profile ? &*profile : nullptr);

  std::lock_guard lock(mutex_);
  // A revocation that ran during the reads above may have removed what they
  // saw: then answer from them this once but do not keep it.
  if (generation != generation_) return caller;
  // When the cache is full, every entry is dropped rather than evicting single ones.
  if (cache_.size() >= kMaxCached) cache_.clear();
  cache_[digest] = {caller, expires, now + kCacheLifetime};
  return caller;
}

}  // namespace quillmere::auth
