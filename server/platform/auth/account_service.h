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

  AccountService(store::Store& store, AccountSettings settings, std::unique_ptr<Mailer> mailer,
                 ProfileCreator profiles);

  // Each throws AuthError with the wire code, or store::StoreError.
  SignedIn signUp(const std::string& email, const std::string& password,
                  const std::string& displayName, const std::string& role);
  // A session is refused (auth/account-suspended) to an account whose
  // profile has `isBanned`, by every way of signing in.
  SignedIn signIn(const std::string& email, const std::string& password);
  SignedIn signInAnonymously();
  // The account linked to the Google subject, created at its first sign-in;
  // returns its uid (no session: see openSession).
  std::string accountForGoogle(const GoogleIdentity& identity);
  SignedIn openSession(const std::string& uid);

  SignedIn renewSession(std::string_view token);
  void signOut(std::string_view token);
  // Removes the account's sign-in records (password, e-mail and Google links,
  // reset links) and ends its sessions; its `users` profile is not touched.
  void deleteAccount(const std::string& uid);

  void sendPasswordReset(const std::string& email);
  // Sets the new password, ends every session of the account and voids its
  // other reset links.
  void resetPassword(std::string_view token, const std::string& newPassword);

  api::Caller callerFor(std::string_view token) { return sessions_.caller(token); }
  Sessions& sessions() { return sessions_; }
  const Clock& clock() const { return settings_.clock; }

 private:
  UserInfo userOf(const std::string& uid);
  // Calls the ProfileCreator; on failure removes `created` and rethrows.
  void createProfile(const NewAccount& account, const std::vector<store::DocumentPath>& created);

  store::Store& store_;
  AccountSettings settings_;
  std::unique_ptr<Mailer> mailer_;
  ProfileCreator profiles_;
  Sessions sessions_;
  SignInThrottle throttle_;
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
