// Sessions: the sign-in sessions of accounts. A token is handed to the client
// once and stored only as its SHA-256 digest; a session expires when unused
// (renewed) for its lifetime and ends at sign-out or a password reset.
//
// caller() runs on every API call, so it keeps a short-lived cache; sign-out
// and revocation through this object drop cached entries at once, and so
// does a session ended by another server process sharing the store, once
// its removal arrives (session_endings.h).
//
// Whoever holds on to a caller beyond one request (the live socket) learns of
// ended sessions through the ended listener: it is told the account whose
// session(s) ended at sign-out, at a password reset and when an expired
// session is seen (which is then removed, so it is told once), and the
// account whose administrator flag changed (its callers resolved before then
// are out of date).
//
// Thread-safety: all methods may be called concurrently, except
// setEndedListener (see there).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "clock.h"
#include "platform/api/caller.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"

namespace quillmere::auth {

class Sessions {
 public:
  static constexpr std::chrono::seconds kCacheLifetime{5};

  Sessions(store::Store& store, Clock clock, std::chrono::hours lifetime);

  struct Opened {
    std::string token;
    TimePoint expiresAt;
  };
  Opened open(const std::string& uid, bool anonymous);

  struct Renewed {
    std::string uid;
    TimePoint expiresAt;
  };
  // Extends a live session; throws AuthError("auth/user-token-expired", 401)
  // for an unknown, ended or expired one.
  Renewed renew(std::string_view token);

  // Ends one session; unknown tokens are ignored.
  void revoke(std::string_view token);
  // Ends every session of the account.
  void revokeAll(const std::string& uid);

  // A session (by its token's digest) of `uid` ended in another process:
  // forgets it here and tells the ended listener.
  void endedElsewhere(const std::string& digest, const std::string& uid);
  // The account's profile made or unmade it an administrator (here or in
  // another process): forgets its cached callers and tells the ended
  // listener, so that callers held beyond a request are resolved again.
  void standingChanged(const std::string& uid);

  // The caller a token belongs to; a signed-out visitor when it is not a live session.
  api::Caller caller(std::string_view token);

  // Called with the account's uid after one or all of its sessions ended or
  // its standing changed, outside any lock of this object (it may call
  // caller()). Set before
  // serving and cleared after serving stops: it is not synchronized.
  using EndedListener = std::function<void(const std::string& uid)>;
  void setEndedListener(EndedListener listener) { ended_ = std::move(listener); }

 private:
  struct Cached {
    api::Caller caller;
    TimePoint expiresAt;    // of the session
    TimePoint cachedUntil;  // of this entry
  };
  void forget(const std::string& digest);
  // Drops the account's cached callers.
  void forgetAccount(const std::string& uid);
  void ended(const std::string& uid) const {
    if (ended_) ended_(uid);
  }

  static constexpr std::size_t kMaxCached = 10'000;

  store::Store& store_;
  Clock clock_;
  std::chrono::hours lifetime_;
  std::mutex mutex_;
  std::unordered_map<std::string, Cached> cache_;
  std::uint64_t generation_ = 0;  // counts revocations, see caller()
  EndedListener ended_;
};

store::Timestamp toTimestamp(TimePoint t);
TimePoint fromTimestamp(store::Timestamp t);

}  // namespace quillmere::auth
