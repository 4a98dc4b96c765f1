/*
 * Implements the account operations over the document store: e-mail and password sign-up and
 * sign-in, guest and Google accounts, sessions, account deletion and password resets. Most public
 * calls first apply a per-client-address rate limit, then run the account_input checks, then read
 * and write the auth collections, using a store transaction where racing requests must agree on
 * one outcome. Each sign-up, sign-in and guest path ends in openSession, which refuses suspended
 * profiles before Sessions issues a token. Failed sign-ins feed a per-address throttle and a
 * per-client-address throttle, unless the request carries a live device token, whose record counts
 * them instead. Records written before the profile hook are removed again if that hook throws.
 */
#include "account_service.h"

#include <spdlog/spdlog.h>

#include "account_input.h"
#include "auth_collections.h"
#include "auth_error.h"
#include "secrets.h"

namespace quillmere::auth {
namespace {

using store::CollectionPath;
using store::DocumentPath;
using store::Value;
namespace http = boost::beast::http;

// Most callers pass a hex SHA-256 of a token, address or subject as the id, so raw secrets never
// become document keys.
DocumentPath pathIn(std::string_view collection, const std::string& id) {
  return CollectionPath::parse(collection).document(id);
}

// An absent or non-string field yields an empty string, so callers can compare and concatenate
// without type checks.
std::string text(const Value& data, std::string_view field) {
  const auto* value = data.find(field);
  return value && value->isString() ? value->string() : std::string();
}

// Only spaces and tabs are stripped, at both ends; for " Ann\t" the result is "Ann".
std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// Unknown address, wrong password and over-long password all get this same answer, so the error
// does not tell which one failed.
[[noreturn]] void invalidCredential() {
  throw AuthError("auth/invalid-credential", "The e-mail address or password is incorrect.",
                  http::status::unauthorized);
}

// A hash of a random password, made once, checked for sign-ins to unknown
// addresses.
const std::string& decoyPasswordHash() {
  // Built once on first use and kept for the process. signIn also fails whenever no account was
  // found, so verifying against this hash only spends the time.
  static const std::string hash = hashPassword(randomToken());
  return hash;
}

}  // namespace

// sessions_ is initialised from settings_, which is declared before it and so already holds the
// moved settings; 30 session_days gives a 720-hour lifetime. Both throttles keep failures in the
// store only when shared_store is set, else in memory; the address throttle uses its own
// collection and limit.
AccountService::AccountService(store::Store& store, AccountSettings settings,
                               std::unique_ptr<Mailer> mailer, ProfileCreator profiles)
    : store_(store),
      settings_(std::move(settings)),
      mailer_(std::move(mailer)),
      profiles_(std::move(profiles)),
      sessions_(store, settings_.clock, std::chrono::hours(24) * settings_.session_days),
      throttle_(settings_.clock, settings_.shared_store ? &store : nullptr),
      address_throttle_(settings_.clock, settings_.shared_store ? &store : nullptr,
                        {kSignInAddressFailures, settings_.limits.sign_in_failures_per_address,
                         "Too many failed sign-ins from this network. Try again later."}) {
  initSodium();
}

void AccountService::limit(const std::string& key, unsigned max_count, std::int64_t window_ms,
                           const std::string& message) {
  // A zero limit or no rate_check lets every call through; a refusal from rate_check becomes HTTP
  // 429.
  if (max_count == 0 || !settings_.rate_check) return;
  if (!settings_.rate_check(key, static_cast<int>(max_count), window_ms)) {
    throw AuthError("auth/too-many-requests", message, http::status::too_many_requests);
  }
}

void AccountService::limitAddress(std::string_view route, const RequestOrigin& origin) {
  // A request with no known client address is not limited. Route "signIn" and address "a1" give
  // the key "auth-signIn:a1", so each route keeps its own per-minute count.
  if (origin.address.empty()) return;
  limit("auth-" + std::string(route) + ":" + origin.address,
        settings_.limits.calls_per_address_per_minute, 60'000,
        "Too many requests from this network. Please wait a minute and try again.");
}

bool AccountService::knownDevice(const std::string& device, const std::string& uid) {
  // A token of the wrong shape is refused without a store read; only its SHA-256 is ever looked
  // up.
  if (!looksLikeToken(device)) return false;
  auto found = store_.get(pathIn(kDevices, sha256Hex(device)));
  if (!found || text(found->data, "uid") != uid) return false;
  const auto* expires = found->data.find("expiresAt");
  // A missing or non-timestamp expiresAt counts as expired.
  return expires && expires->type() == Value::Type::kTimestamp &&
         fromTimestamp(expires->timestamp()) > settings_.clock();
}

std::string AccountService::rememberDevice(const std::string& uid, const std::string& known) {
  // A known device keeps its token; a new one gets its own.
  auto token = known.empty() ? randomToken() : known;
  store::WriteBatch batch;
  // set overwrites an existing record, so a successful sign-in resets a known device's failures to
  // 0 and extends its life by kDeviceLifetime.
  batch.set(pathIn(kDevices, sha256Hex(token)),
            Value::Map{{"uid", uid},
                       {"failures", 0},
                       {"expiresAt", toTimestamp(settings_.clock() + kDeviceLifetime)}});
  store_.commit(batch);
  return token;
}

void AccountService::deviceFailed(const std::string& device) {
  auto path = pathIn(kDevices, sha256Hex(device));
  // Runs in a transaction so that concurrent wrong passwords sent with one token each count. A
  // record already removed is left alone, and a non-integer failures field counts as 0. With
  // failures at 4, count becomes 5, reaches kMaxDeviceFailures and the record is removed, so the
  // token is then treated as unknown and throttled.
  store_.runTransaction([&](store::Transaction& tx) {
    auto found = tx.get(path);
    if (!found) return;
    const auto* failures = found->data.find("failures");
    auto count = (failures && failures->type() == Value::Type::kInt ? failures->integer() : 0) + 1;
    if (count >= kMaxDeviceFailures) {
      tx.remove(path);
    } else {
      tx.update(path, {{"failures", count}});
    }
  });
}

void AccountService::createProfile(const NewAccount& account,
                                   const std::vector<DocumentPath>& created) {
  // Without a ProfileCreator nothing runs and nothing is undone.
  if (!profiles_) return;
  try {
    profiles_(store_, account);
  } catch (...) {
    store::WriteBatch undo;
    for (const auto& path : created) undo.remove(path);
    try {
      store_.commit(undo);
    } catch (const std::exception& error) {
      spdlog::error("auth: account {} left without a profile: {}", account.uid, error.what());
    }
    throw;
  }
}

SignedIn AccountService::signUp(const std::string& email, const std::string& password,
                                const std::string& displayName, const std::string& role,
                                const RequestOrigin& origin) {
  // The rate limit and every input check run before any store read, so malformed requests cost no
  // store access.
  limitAddress("signUp", origin);
  checkEmail(email);
  checkPassword(password);
  auto name = trimmed(displayName);
  // A display name of only spaces or tabs trims to nothing and is refused here.
  if (name.empty()) throw AuthError("auth/invalid-argument", "A display name is required.");
  checkDisplayName(name);
  checkSignUpRole(role);

  auto key = normaliseEmail(email);
  auto uid = store::generateId();
  auto account_path = pathIn(kAccounts, uid);
  auto email_path = pathIn(kEmails, sha256Hex(key));
  // A taken address is refused before the costly hash (the transaction
  // below checks again, for a sign-up racing this one).
  if (store_.get(email_path)) {
    throw AuthError("auth/email-already-in-use",
                    "The e-mail address is already in use by another account.");
  }
  // Hashed outside the transaction body, so the body does store work only.
  auto hash = settings_.hash_password(password);
  auto stored_email = trimmed(email);
  // The address link and the account are written in one transaction, so neither is stored without
  // the other.
  store_.runTransaction([&](store::Transaction& tx) {
    if (tx.get(email_path)) {
      throw AuthError("auth/email-already-in-use",
                      "The e-mail address is already in use by another account.");
    }
    tx.create(email_path, Value::Map{{"uid", uid}});
    tx.create(account_path, Value::Map{{"email", stored_email},
                                       {"emailKey", key},
                                       {"displayName", name},
                                       {"provider", "password"},
                                       {"passwordHash", hash},
                                       {"createdAt", toTimestamp(settings_.clock())}});
  });
  createProfile({.uid = uid,
                 .kind = SignInKind::kPassword,
                 .email = stored_email,
                 .displayName = name,
                 .role = role},
                {account_path, email_path});
  // The device token is issued only once a session has opened.
  auto signed_in = openSession(uid);
  signed_in.device = rememberDevice(uid, {});
  return signed_in;
}

SignedIn AccountService::signIn(const std::string& email, const std::string& password,
                                const RequestOrigin& origin) {
  limitAddress("signIn", origin);
  if (email.empty() || password.empty()) {
    throw AuthError("auth/invalid-argument", "An e-mail address and a password are required.");
  }
  checkEmail(email);
  // Passwords over 4096 bytes (4 × 1024, the most that 1024 UTF-8 characters can take) are
  // answered as wrong without hashing; shorter ones go to verifyPassword.
  if (password.size() > 4 * kMaxPasswordLength) invalidCredential();
  auto key = normaliseEmail(email);
  std::optional<store::Document> account;
  // A link whose account is gone leaves `account` empty, and the request then goes the same way as
  // one for an unknown address.
  if (auto link = store_.get(pathIn(kEmails, sha256Hex(key)))) {
    account = store_.get(pathIn(kAccounts, text(link->data, "uid")));
  }
  // A device that signed in to this account before is not held back by
  // failures others caused, for the account or from its network.
  const bool known = account && knownDevice(origin.device, std::string(account->id()));
  // The throttles are consulted before the password is verified.
  if (!known) {
    throttle_.check(key);
    address_throttle_.check(origin.address);
  }
  // An unknown address costs a hash check too, so the answer's time does not
  // tell which addresses have accounts.
  const auto& hash = account ? text(account->data, "passwordHash") : decoyPasswordHash();
  // verifyPassword comes first in the condition, so the hash is checked even when no account
  // exists. Failures from a known device count only against that device; all others count for the
  // address and for the client address.
  if (!verifyPassword(password, hash) || !account) {
    if (known) {
      deviceFailed(origin.device);
    } else {
      throttle_.recordFailure(key);
      address_throttle_.recordFailure(origin.address);
    }
    invalidCredential();
  }
  // Only the per-address throttle is cleared; the client-address count spans all accounts and
  // stays.
  throttle_.clear(key);
  auto uid = std::string(account->id());
  auto signed_in = openSession(uid);
  signed_in.device = rememberDevice(uid, known ? origin.device : std::string());
  return signed_in;
}

SignedIn AccountService::signInAnonymously(const RequestOrigin& origin) {
  if (!origin.address.empty()) {
    // Guests are limited per client address per hour, and only when that address is known.
    limit("auth-guest:" + origin.address, settings_.limits.guests_per_address_per_hour, 3'600'000,
          "Too many guest accounts from this network. Please try again later.");
  }
  auto uid = store::generateId();
  NewAccount account{.uid = uid, .kind = SignInKind::kAnonymous};
  // The display name takes the first five characters of the new uid.
  account.displayName = "Guest-" + uid.substr(0, 5);
  // "Guest-AbCdE" -> "guestabcde@<domain>": unique and well-formed, never mailed.
  auto local = normaliseEmail(account.displayName);
  // "Guest-" always supplies a hyphen, so find never returns npos here.
  local.erase(local.find('-'), 1);
  account.email = local + "@" + settings_.guest_email_domain;
  auto path = pathIn(kAccounts, uid);
  store::WriteBatch batch;
  // emailKey is empty and no authEmails link is written, so the guest address reserves nothing and
  // deleteAccount skips the link lookup. A plain batch is enough because the uid is freshly
  // generated.
  batch.create(path, Value::Map{{"email", account.email},
                                {"emailKey", ""},
                                {"displayName", account.displayName},
                                {"provider", "anonymous"},
                                {"createdAt", toTimestamp(settings_.clock())}});
  store_.commit(batch);
  createProfile(account, {path});
  return openSession(uid);
}

std::string AccountService::accountForGoogle(const GoogleIdentity& identity) {
  auto link_path = pathIn(kGoogleSubjects, sha256Hex(identity.subject));
  std::string uid;
  bool created = false;
  // The lookup and the creation share one transaction, so two first sign-ins with one subject
  // yield one account. uid and created are set afresh each time the body runs, so only the
  // committed run's values count.
  store_.runTransaction([&](store::Transaction& tx) {
    if (auto link = tx.get(link_path)) {
      uid = text(link->data, "uid");
      created = false;
      return;
    }
    uid = store::generateId();
    created = true;
    tx.create(link_path, Value::Map{{"uid", uid}});
    tx.create(pathIn(kAccounts, uid),
              Value::Map{{"email", identity.email},
                         {"emailKey", normaliseEmail(identity.email)},
                         {"displayName", identity.name.empty() ? "Google User" : identity.name},
                         {"provider", "google"},
                         {"createdAt", toTimestamp(settings_.clock())}});
  });
  // Only a newly created account gets a profile; if the hook fails, both the link and the account
  // are removed.
  if (created) {
    createProfile({.uid = uid,
                   .kind = SignInKind::kGoogle,
                   .email = identity.email,
                   .displayName = identity.name,
                   .photoUrl = identity.picture},
                  {link_path, pathIn(kAccounts, uid)});
  }
  return uid;
}

UserInfo AccountService::userOf(const std::string& uid) {
  auto account = store_.get(pathIn(kAccounts, uid));
  // A session whose account was deleted is answered like an expired one, with 401.
  if (!account) {
    throw AuthError("auth/user-token-expired", "The account no longer exists.",
                    http::status::unauthorized);
  }
  return {uid, text(account->data, "email"), text(account->data, "displayName"),
          text(account->data, "provider")};
}

SignedIn AccountService::openSession(const std::string& uid) {
  auto user = userOf(uid);
  // A suspended account gets no new session, whichever way it signs in.
  if (auto profile = store_.get(pathIn("users", uid))) {
    const auto* banned = profile->data.find("isBanned");
    if (banned && banned->type() == Value::Type::kBool && banned->boolean()) {
      throw AuthError("auth/account-suspended",
                      "This account has been suspended. Please contact an administrator.",
                      http::status::forbidden);
    }
  }
  auto opened = sessions_.open(uid, user.isAnonymous());
  return {std::move(opened.token), opened.expiresAt, std::move(user)};
}

SignedIn AccountService::renewSession(std::string_view token) {
  auto renewed = sessions_.renew(token);
  // The token stays the same; only its expiry moves. userOf throws if the account was deleted in
  // the meantime.
  return {std::string(token), renewed.expiresAt, userOf(renewed.uid)};
}

void AccountService::signOut(std::string_view token) { sessions_.revoke(token); }

void AccountService::deleteAccount(const std::string& uid) {
  auto account = store_.get(pathIn(kAccounts, uid));
  store::WriteBatch batch;
  // A missing account still gets its Google, reset and device records removed and its sessions
  // ended below.
  if (account) {
    auto key = text(account->data, "emailKey");
    if (!key.empty()) {
      auto link = pathIn(kEmails, sha256Hex(key));
      // The address link is removed only when it points back to this uid; a link held by another
      // uid is left in place.
      if (auto found = store_.get(link); found && text(found->data, "uid") == uid) {
        batch.remove(link);
      }
    }
    batch.remove(account->path);
  }
  // Each query removes at most 100 records per collection. All removals go into one batch, which
  // is committed only when not empty.
  for (auto collection : {kGoogleSubjects, kResetTokens, kDevices}) {
    for (const auto& doc : store_.query(store::Query{CollectionPath::parse(collection)}
                                            .where("uid", store::FilterOp::kEqual, uid)
                                            .limitTo(100))) {
      batch.remove(doc.path);
    }
  }
  if (!batch.empty()) store_.commit(batch);
  sessions_.revokeAll(uid);
}

void AccountService::sendPasswordReset(const std::string& email, const RequestOrigin& origin) {
  limitAddress("sendPasswordReset", origin);
  checkEmail(email);
  auto key = normaliseEmail(email);
  auto link = store_.get(pathIn(kEmails, sha256Hex(key)));
  // An unknown address, or a link whose account is gone, is answered with auth/user-not-found.
  if (!link) {
    throw AuthError("auth/user-not-found", "There is no account with this e-mail address.");
  }
  auto uid = text(link->data, "uid");
  auto account = store_.get(pathIn(kAccounts, uid));
  if (!account) {
    throw AuthError("auth/user-not-found", "There is no account with this e-mail address.");
  }
  // The mail limit is applied after the lookup, so it counts only mails to existing accounts,
  // keyed by the hashed address.
  limit("auth-resetMail:" + sha256Hex(key), settings_.limits.reset_mails_per_hour, 3'600'000,
        "Too many reset e-mails were sent to this address. Please check your inbox or try "
        "again later.");
  // Only the token's SHA-256 is stored; the raw token appears only in the mailed link.
  auto token = randomToken();
  auto token_path = pathIn(kResetTokens, sha256Hex(token));
  store::WriteBatch batch;
  batch.create(
      token_path,
      Value::Map{{"uid", uid}, {"expiresAt", toTimestamp(settings_.clock() + kResetLinkLifetime)}});
  store_.commit(batch);

  // Without link_base the link is relative. Trailing slashes are dropped so that a base ending in
  // "/" does not produce a double slash before "/v1".
  auto base = settings_.link_base ? settings_.link_base() : std::string();
  while (base.ends_with('/')) base.pop_back();
  auto url = base + "/v1/auth/resetPassword?token=" + token;
  MailMessage message{
      .to = text(account->data, "email"),
      .subject = "Reset your password for Quillmere",
      .text = "Hello,\n\nFollow this link to reset your Quillmere password for your " +
              text(account->data, "email") + " account.\n\n" + url +
              "\n\nThe link works once, for one hour. If you didn't ask to reset your "
              "password, you can ignore this e-mail.\n\nThanks,\n\nYour Quillmere team\n"};
  // If sending fails, the token record is removed, so no unsent link stays valid, and the failure
  // is reported as an unavailable store error.
  try {
    mailer_->send(message);
  } catch (const std::exception& error) {
    spdlog::warn("auth: password reset e-mail not sent: {}", error.what());
    store::WriteBatch undo;
    undo.remove(token_path);
    store_.commit(undo);
    throw store::StoreError(store::ErrorCode::kUnavailable,
                            "The e-mail could not be sent. Please try again later.");
  }
}

void AccountService::resetPassword(std::string_view token, const std::string& newPassword,
                                   const RequestOrigin& origin) {
  limitAddress("resetPassword", origin);
  // The token's shape and the password rules are checked before any store read.
  if (!looksLikeToken(token)) {
    throw AuthError("auth/invalid-action-code", "The reset link is invalid or has been used.");
  }
  checkPassword(newPassword);
  auto token_path = pathIn(kResetTokens, sha256Hex(token));
  // An unknown link is refused before the costly hash; the transaction below
  // decides for a link that exists.
  if (!store_.get(token_path)) {
    throw AuthError("auth/invalid-action-code", "The reset link is invalid or has been used.");
  }
  auto hash = settings_.hash_password(newPassword);
  enum class Outcome { kUnknown, kExpired, kDone } outcome = Outcome::kUnknown;
  std::string uid;
  store_.runTransaction([&](store::Transaction& tx) {
    // Reset on every run of the body, so a rerun does not keep a stale outcome.
    outcome = Outcome::kUnknown;
    auto reset = tx.get(token_path);
    // A token that a racing reset has already removed leaves kUnknown, which answers as
    // invalid-action-code.
    if (!reset) return;
    uid = text(reset->data, "uid");
    // An expired token is removed, so a second try reports it as invalid rather than as expired.
    if (fromTimestamp(reset->data.find("expiresAt")->timestamp()) <= settings_.clock()) {
      outcome = Outcome::kExpired;
      tx.remove(token_path);
      return;
    }
    auto account_path = pathIn(kAccounts, uid);
    auto account = tx.get(account_path);
    auto others = tx.query(store::Query{CollectionPath::parse(kResetTokens)}
                               .where("uid", store::FilterOp::kEqual, uid)
                               .limitTo(100));
    // A new password is a fresh start: devices sign in again to be known.
    auto devices = tx.query(store::Query{CollectionPath::parse(kDevices)}
                                .where("uid", store::FilterOp::kEqual, uid)
                                .limitTo(100));
    // Other reset links of the account are removed, so older mailed links stop working; each query
    // reads at most 100 records.
    for (const auto& other : others) {
      if (other.path != token_path) tx.remove(other.path);
    }
    for (const auto& device : devices) tx.remove(device.path);
    tx.remove(token_path);
    // If the account is gone, the tokens and devices are still removed but the outcome stays
    // kUnknown.
    if (!account) return;
    tx.update(account_path, {{"passwordHash", hash}});
    outcome = Outcome::kDone;
  });
  if (outcome == Outcome::kExpired) {
    throw AuthError("auth/expired-action-code", "The reset link has expired.");
  }
  if (outcome != Outcome::kDone) {
    throw AuthError("auth/invalid-action-code", "The reset link is invalid or has been used.");
  }
  // Sessions are revoked only after the transaction committed with kDone.
  sessions_.revokeAll(uid);
}

api::Caller SessionCallerResolver::fromToken(std::string_view token) const {
  try {
    return accounts_.callerFor(token);
  } catch (const std::exception& error) {
    spdlog::warn("auth: session lookup failed: {}", error.what());
    return {};
  }
}

}  // namespace quillmere::auth
