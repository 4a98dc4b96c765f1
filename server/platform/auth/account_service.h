// AccountService: accounts (e-mail and password, Google, guests), their
// sessions and password resets, over the document store. The HTTP mapping is
// in auth_routes.h; Google's OpenID Connect exchange in google_sign_in.h.
//
// Whoever writes the `users` profile is called through the ProfileCreator
// when an account is created; if it fails, the account is removed again and
// the sign-up fails.
//
// Thread-safety: all methods may be called concurrently.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "clock.h"
#include "mailer.h"
#include "new_account.h"
#include "platform/api/caller_resolver.h"
#include "secrets.h"
#include "sessions.h"
#include "sign_in_throttle.h"

namespace quillmere::auth {

// Where an account request comes from.
struct RequestOrigin {
  // The client address's key (platform::ClientAddressPolicy::keyOf); empty
  // when unknown, which no per-address limit counts.
  std::string address;
  // The device token the client kept from an earlier sign-in, if any.
  std::string device;
};

// Limits per client address and per e-mail address that keep the account
// routes from being used for guessing, flooding or mass creation; 0 lifts one.
struct AccountLimits {
  // Calls of each of sign-in, sign-up, reset request and reset, per client
  // address per minute.
  unsigned calls_per_address_per_minute = 20;
  // Failed sign-ins from one client address, over all accounts, within
  // SignInThrottle::kWindow before sign-ins from it wait.
  unsigned sign_in_failures_per_address = 20;
  // Password reset e-mails to one e-mail address per hour.
  unsigned reset_mails_per_hour = 3;
  // Guest accounts made from one client address per hour.
  unsigned guests_per_address_per_hour = 20;
};

// Allows one call counted under `key` when fewer than `max_count` lie within
// the last `window_ms` (the operations' limiter, shared across servers where
// the store is).
using RateCheck =
    std::function<bool(const std::string& key, int max_count, std::int64_t window_ms)>;

struct AccountSettings {
  unsigned session_days = 30;
  std::string guest_email_domain = "guests.quillmere.app";
  // The base of links sent by e-mail: the public address, else the server's origin.
  std::function<std::string()> link_base;
  Clock clock = systemClock();
  // Hashes a new password (argon2id, on the slow-call worker threads); a
  // setting so tests can count the hashes an answer cost.
  std::function<std::string(std::string_view)> hash_password = hashPassword;
  // Several server processes share the store: what must hold across all of
  // them (sign-in throttling) is kept in it rather than in memory.
  bool shared_store = false;
  AccountLimits limits;
  // Without one, no per-address or per-hour limit applies.
  RateCheck rate_check;
};

struct UserInfo {
  std::string uid;
  std::string email;
  std::string displayName;
  std::string providerId;  // "password", "google" or "anonymous"
  bool isAnonymous() const { return providerId == "anonymous"; }
};

struct SignedIn {
  std::string token;
  TimePoint expiresAt;
  UserInfo user;
  // After a password sign-in or sign-up: the token that marks this device as
  // one that signed in to the account, to send with later sign-ins.
  std::string device;
};

// What the Google provider said about the person (validated ID token claims).
struct GoogleIdentity {
  std::string subject;
  std::string email;
  std::string name;
  std::string picture;
};

class AccountService {
 public:
  static constexpr std::chrono::hours kResetLinkLifetime{1};
  static constexpr std::chrono::hours kDeviceLifetime{24 * 90};
  // Wrong passwords sent with one device token before the token is void.
  static constexpr std::int64_t kMaxDeviceFailures = 5;

  AccountService(store::Store& store, AccountSettings settings, std::unique_ptr<Mailer> mailer,
                 ProfileCreator profiles);

  // Each throws AuthError with the wire code, or store::StoreError.
  // Every request is refused with auth/too-many-requests beyond the
  // per-address limits (AccountLimits).
  SignedIn signUp(const std::string& email, const std::string& password,
                  const std::string& displayName, const std::string& role,
                  const RequestOrigin& origin = {});
  // A session is refused (auth/account-suspended) to an account whose
  // profile has `isBanned`, by every way of signing in.
  //
  // Failed sign-ins are throttled per account and per client address. A
  // device that signed in to the account before (origin.device) is exempt
  // from both, so that guessing at an account cannot lock its owner out; a
  // device token that keeps failing is void (kMaxDeviceFailures).
  SignedIn signIn(const std::string& email, const std::string& password,
                  const RequestOrigin& origin = {});
  SignedIn signInAnonymously(const RequestOrigin& origin = {});
  // The account linked to the Google subject, created at its first sign-in;
  // returns its uid (no session: see openSession).
  std::string accountForGoogle(const GoogleIdentity& identity);
  SignedIn openSession(const std::string& uid);

  SignedIn renewSession(std::string_view token);
  void signOut(std::string_view token);
  // Removes the account's sign-in records (password, e-mail and Google links,
  // reset links) and ends its sessions; its `users` profile is not touched.
  void deleteAccount(const std::string& uid);

  // At most AccountLimits::reset_mails_per_hour e-mails per address.
  void sendPasswordReset(const std::string& email, const RequestOrigin& origin = {});
  // Sets the new password, ends every session of the account and voids its
  // other reset links and device tokens.
  void resetPassword(std::string_view token, const std::string& newPassword,
                     const RequestOrigin& origin = {});

  api::Caller callerFor(std::string_view token) { return sessions_.caller(token); }
  Sessions& sessions() { return sessions_; }
  const Clock& clock() const { return settings_.clock; }

 private:
  UserInfo userOf(const std::string& uid);
  // Throws auth/too-many-requests when `key` (already including the client
  // address or e-mail) has had `max_count` calls in the window; 0 allows all.
  void limit(const std::string& key, unsigned max_count, std::int64_t window_ms,
             const std::string& message);
  void limitAddress(std::string_view route, const RequestOrigin& origin);
  // Whether `device` is a live device token of the account `uid`.
  bool knownDevice(const std::string& device, const std::string& uid);
  // A new device token for `uid` (the old one, when known, is renewed).
  std::string rememberDevice(const std::string& uid, const std::string& known);
  void deviceFailed(const std::string& device);
  // Calls the ProfileCreator; on failure removes `created` and rethrows.
  void createProfile(const NewAccount& account, const std::vector<store::DocumentPath>& created);

  store::Store& store_;
  AccountSettings settings_;
  std::unique_ptr<Mailer> mailer_;
  ProfileCreator profiles_;
  Sessions sessions_;
  SignInThrottle throttle_;
  SignInThrottle address_throttle_;
};

// The Caller of a session token, for the read API, operations and the live
// socket.
class SessionCallerResolver : public api::CallerResolver {
 public:
  explicit SessionCallerResolver(AccountService& accounts) : accounts_(accounts) {}
  // A store failure answers as a signed-out visitor (logged).
  api::Caller fromToken(std::string_view token) const override;

 private:
  AccountService& accounts_;
};

}  // namespace quillmere::auth
