// The account service on a real SQLite store with a hand-moved clock:
// sign-up and sign-in answers, throttling, session expiry and revocation,
// password resets and the administrator command.
#include "platform/auth/account_service.h"

#include <gtest/gtest.h>

#include "core/ops_support/rate_limit.h"
#include "platform/auth/admin_grant.h"
#include "platform/auth/auth_error.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace quillmere::auth {
namespace {

using namespace std::chrono_literals;

// Keeps every message handed to send instead of delivering it, so tests can read the recipient and
// the link text; the fixture reaches it through mail_ after the service takes ownership.
struct SentMail : Mailer {
  std::vector<MailMessage> sent;
  void send(const MailMessage& message) override { sent.push_back(message); }
};

class AccountServiceTest : public ::testing::Test {
 protected:
  // Each test starts with a service built by restart over an empty store in a fresh temporary
  // directory.
  AccountServiceTest() { restart(); }

  // Rebuilds the service over the same store, limiter, clock and counters, copying limits_ as it
  // is now. A test that changes limits_ must call restart afterwards for the new limits to reach
  // the service. Stored accounts and limiter counts are not reset.
  void restart() {
    // Destroys the previous service, and with it the previous SentMail, so mail_ points at nothing
    // until it is set again two lines below.
    service_.reset();
    auto mailer = std::make_unique<SentMail>();
    // The raw pointer is taken before the mailer is moved into the service and stays valid while
    // service_ lives.
    mail_ = mailer.get();
    // A session lasts session_days from sign-in, so with 30 a new session expires at now_ + 30 *
    // 24h. The guest domain becomes the suffix of guest e-mails, and link_base is the prefix of
    // reset links. The clock returns now_, so moving now_ in a test moves the service's time.
    AccountSettings settings{
        .session_days = 30,
        .guest_email_domain = "guests.example",
        .link_base = [] { return std::string("https://q.example"); },
        .clock = [this] { return now_; },
        .hash_password =
            [this](std::string_view password) {
              // Counts every password hash, so tests can check which refusals come before any
              // hashing.
              ++hashes_;
              return hashPassword(password);
            },
        .limits = limits_,
        // The operations' limiter, on the test's clock.
        .rate_check =
            [this](const std::string& key, int max_count, std::int64_t window_ms) {
              // The limiter reads the test clock in milliseconds, so its windows pass only when a
              // test moves now_, for example by 15 or 61 minutes.
              return limiter_.isAllowed(key, max_count, window_ms, toMillis(now_));
            }};
    // The profile creator runs once for each new account. It records the account in created_ and
    // writes an empty users/<uid> document. With fail_profiles_ set it throws a StoreError, so
    // tests can check what a failed profile leaves behind.
    service_ = std::make_unique<AccountService>(
        store_, settings, std::move(mailer), [this](store::Store& store, const NewAccount& a) {
          // The throw comes before anything is recorded or written, so a failed attempt leaves
          // created_ unchanged.
          if (fail_profiles_) throw store::StoreError(store::ErrorCode::kUnavailable, "busy");
          created_.push_back(a);
          store::WriteBatch batch;
          // This empty profile is the document setAdmin writes to; the last test removes it to see
          // setAdmin refuse.
          batch.set(store::DocumentPath::parse("users/" + a.uid), store::Value::Map{});
          store.commit(batch);
        });
  }

  // The wire code a call fails with ("" when it succeeds).
  template <typename F>
  static std::string codeOf(F&& call) {
    // Only AuthError is caught; any other exception, such as a StoreError, propagates and fails
    // the test.
    try {
      call();
      return "";
    } catch (const AuthError& error) {
      return error.code();
    }
  }

  // The reset token from the last e-mail's link.
  std::string lastResetToken() const {
    // Needs at least one sent message, since back() is read from the list of sent mail.
    const auto& text = mail_->sent.back().text;
    // Takes the 43 characters after "token=", the same length as the session tokens checked in the
    // first test.
    auto at = text.find("token=") + 6;
    return text.substr(at, 43);
  }

  testing::TempDir dir_;
  // dir_ is declared first, so it exists before the store opens and, since members are destroyed
  // in reverse order, outlives it.
  store::SqliteStore store_{dir_.path() / "q.db"};
  // Defaults here; tests change single fields and then call restart.
  AccountLimits limits_;
  // Owned by the fixture rather than the service, so counts made before a restart still count
  // after it.
  core::ops_support::RateLimiter limiter_;
  // A fixed start of 1.8e9 seconds after the epoch; tests only ever move it forward.
  TimePoint now_ = TimePoint(std::chrono::seconds(1'800'000'000));
  bool fail_profiles_ = false;
  int hashes_ = 0;  // passwords hashed
  std::vector<NewAccount> created_;
  SentMail* mail_ = nullptr;
  // Declared last and so destroyed first: the service never outlives the store, limiter, clock or
  // counters that its callbacks capture.
  std::unique_ptr<AccountService> service_;
};

TEST_F(AccountServiceTest, SignUpAndSignInAnswers) {
  // Leading and trailing spaces are trimmed, but the letter case is kept in the stored address.
  auto first = service_->signUp("  Ada@Example.com ", "secret1", "Ada", "ic");
  EXPECT_EQ(first.user.email, "Ada@Example.com") << "stored as entered, trimmed";
  EXPECT_EQ(first.user.providerId, "password");
  EXPECT_EQ(first.token.size(), 43u);
  // No time has passed, so the expiry is exactly session_days, 30 days, after the sign-up.
  EXPECT_EQ(first.expiresAt, now_ + 30 * 24h);

  // 250 + 5 = 255 characters. The case expects invalid-argument, not invalid-email, so length is
  // refused as an argument limit.
  const std::string long_email = std::string(250, 'a') + "@x.io";
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* code;
  };
  // The cases run in order against the one account made above, and the taken-address and sign-in
  // cases depend on it. Only a few sign-ins fail, below the five that throttle an address, so the
  // last case still succeeds.
  const Case cases[] = {
      {"malformed e-mail", [&] { service_->signUp("ada@", "secret1", "A", ""); },
       "auth/invalid-email"},
      {"spaces inside", [&] { service_->signUp("a da@x.io", "secret1", "A", ""); },
       "auth/invalid-email"},
      {"missing e-mail", [&] { service_->signUp("", "secret1", "A", ""); },
       "auth/invalid-argument"},
      {"over-long e-mail", [&] { service_->signUp(long_email, "secret1", "A", ""); },
       "auth/invalid-argument"},
      {"short password", [&] { service_->signUp("b@x.io", "12345", "B", ""); },
       "auth/weak-password"},
      {"over-long password", [&] { service_->signUp("b@x.io", std::string(1025, 'p'), "B", ""); },
       "auth/invalid-argument"},
      {"no display name", [&] { service_->signUp("b@x.io", "secret1", "  ", ""); },
       "auth/invalid-argument"},
      {"over-long name", [&] { service_->signUp("b@x.io", "secret1", std::string(101, 'n'), ""); },
       "auth/invalid-argument"},
      {"unknown role", [&] { service_->signUp("b@x.io", "secret1", "B", "admin"); },
       "auth/invalid-argument"},
      {"address taken", [&] { service_->signUp("ada@EXAMPLE.com", "secret2", "Ada 2", ""); },
       "auth/email-already-in-use"},
      {"wrong password", [&] { service_->signIn("ada@example.com", "secret2"); },
       "auth/invalid-credential"},
      {"unknown address", [&] { service_->signIn("nobody@example.com", "secret1"); },
       "auth/invalid-credential"},
      {"no password", [&] { service_->signIn("ada@example.com", ""); }, "auth/invalid-argument"},
      {"right, other case", [&] { service_->signIn(" ADA@example.com", "secret1"); }, ""},
  };
  // A failing case is reported with its label.
  for (const auto& c : cases) EXPECT_EQ(codeOf(c.call), c.code) << c.what;

  // Every refused sign-up was turned away before profile creation, so only the first call reached
  // it.
  ASSERT_EQ(created_.size(), 1u) << "only the successful sign-up made a profile";
  EXPECT_EQ(created_[0].kind, SignInKind::kPassword);
  EXPECT_EQ(created_[0].uid, first.user.uid);
  EXPECT_EQ(created_[0].email, "Ada@Example.com");
  EXPECT_EQ(created_[0].displayName, "Ada");
  EXPECT_EQ(created_[0].role, "ic");
}

TEST_F(AccountServiceTest, GuestsAreNewAccountsEachTime) {
  auto one = service_->signInAnonymously();
  auto two = service_->signInAnonymously();
  // Each anonymous sign-in makes a new account with its own uid; no guest is reused.
  EXPECT_NE(one.user.uid, two.user.uid);
  EXPECT_TRUE(one.user.isAnonymous());
  ASSERT_EQ(created_.size(), 2u);
  const auto& guest = created_[0];
  EXPECT_EQ(guest.kind, SignInKind::kAnonymous);
  // The display name is "Guest-" plus the first five characters of the uid.
  EXPECT_EQ(guest.displayName, "Guest-" + guest.uid.substr(0, 5));
  // The guest e-mail is "guest" plus the same five characters, lowercased, at guest_email_domain.
  std::string local = "guest" + guest.uid.substr(0, 5);
  for (auto& c : local) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(guest.email, local + "@guests.example");
  // callerFor resolves a session token to its caller; anonymous sessions carry the guest flag.
  auto caller = service_->callerFor(one.token);
  EXPECT_EQ(caller.uid, one.user.uid);
  EXPECT_TRUE(caller.guest);
}

TEST_F(AccountServiceTest, AFailedProfileLeavesNoAccount) {
  fail_profiles_ = true;
  // The StoreError from the profile creator propagates as it is; it is not turned into an
  // AuthError.
  EXPECT_THROW(service_->signUp("ada@example.com", "secret1", "Ada", ""), store::StoreError);
  EXPECT_THROW(service_->signInAnonymously(), store::StoreError);
  // No account record is left when the profile fails, so the address can neither sign in nor stay
  // reserved.
  EXPECT_TRUE(store_.query(store::Query{store::CollectionPath::parse("authAccounts")}).empty());
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }),
            "auth/invalid-credential");
  // With the flag cleared, the same address signs up, which shows that nothing from the failed
  // attempt still holds it.
  fail_profiles_ = false;
  EXPECT_EQ(codeOf([&] { service_->signUp("ada@example.com", "secret1", "Ada", ""); }), "")
      << "the address is free again";
}

TEST_F(AccountServiceTest, RepeatedFailuresAreThrottledPerAddress) {
  service_->signUp("ada@example.com", "secret1", "Ada", "");
  service_->signUp("bob@example.com", "secret1", "Bob", "");
  // Four wrong passwords; their codes are not checked here.
  for (int i = 0; i < 4; ++i) codeOf([&] { service_->signIn("ada@example.com", "wrong!"); });
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }), "")
      << "four failures are allowed, and a success clears them";
  // The success cleared the count, so five more wrong passwords are all answered
  // invalid-credential. The fifth is still answered, not throttled. The upper-case address counts
  // against the same account.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(codeOf([&] { service_->signIn("ADA@example.com", "wrong!"); }),
              "auth/invalid-credential");
  }
  // After five failures even the right password is refused.
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }),
            "auth/too-many-requests");
  EXPECT_EQ(codeOf([&] { service_->signIn("bob@example.com", "secret1"); }), "")
      << "other addresses are not affected";
  // Fifteen minutes later the throttle no longer holds.
  now_ += 15min;
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }), "");
}

TEST_F(AccountServiceTest, SessionsExpireUnlessRenewedAndEndAtSignOut) {
  auto ada = service_->signUp("ada@example.com", "secret1", "Ada", "");
  now_ += 20 * 24h;
  // Renewing at day 20 moves the expiry to day 20 + 30 = 50.
  auto renewed = service_->renewSession(ada.token);
  EXPECT_EQ(renewed.expiresAt, now_ + 30 * 24h);
  EXPECT_EQ(renewed.user.uid, ada.user.uid);
  now_ += 20 * 24h;
  // Day 40 is past the first expiry at day 30 but before the renewed one at day 50.
  EXPECT_EQ(service_->callerFor(ada.token).uid, ada.user.uid) << "40 days on, renewed at 20";
  // Day 51 is past day 50, so the session has ended.
  now_ += 11 * 24h;
  EXPECT_FALSE(service_->callerFor(ada.token).signedIn());
  // An expired token cannot be renewed; it must sign in again.
  EXPECT_EQ(codeOf([&] { service_->renewSession(ada.token); }), "auth/user-token-expired");

  auto again = service_->signIn("ada@example.com", "secret1");
  EXPECT_TRUE(service_->callerFor(again.token).signedIn()) << "now cached";
  service_->signOut(again.token);
  EXPECT_FALSE(service_->callerFor(again.token).signedIn()) << "at once, despite the cache";
  // Signing out a token that has already ended throws no AuthError.
  EXPECT_EQ(codeOf([&] { service_->signOut(again.token); }), "") << "idempotent";
  // An unknown token yields a signed-out caller, not an error.
  EXPECT_FALSE(service_->callerFor("not a token").signedIn());
}

TEST_F(AccountServiceTest, ResetLinksWorkOnceWithinTheHourAndEndSessions) {
  auto ada = service_->signUp("ada@example.com", "secret1", "Ada", "");
  // An unknown but well-formed address is reported as user-not-found; a malformed one as
  // invalid-email.
  EXPECT_EQ(codeOf([&] { service_->sendPasswordReset("nobody@example.com"); }),
            "auth/user-not-found");
  EXPECT_EQ(codeOf([&] { service_->sendPasswordReset("nobody"); }), "auth/invalid-email");

  // The address is trimmed and lowercased before lookup, and the mail goes to the lowercased form.
  service_->sendPasswordReset(" ADA@example.com");
  ASSERT_EQ(mail_->sent.size(), 1u);
  EXPECT_EQ(mail_->sent[0].to, "ada@example.com");
  // The link is link_base, then the reset path, then the token.
  EXPECT_NE(mail_->sent[0].text.find("https://q.example/v1/auth/resetPassword?token="),
            std::string::npos);
  auto token = lastResetToken();
  // A weak password is refused without using the token up, so the next call with a valid password
  // succeeds.
  EXPECT_EQ(codeOf([&] { service_->resetPassword(token, "short"); }), "auth/weak-password");
  EXPECT_EQ(codeOf([&] { service_->resetPassword(token, "newsecret"); }), "")
      << "a weak password did not use the link up";
  // A token works only once.
  EXPECT_EQ(codeOf([&] { service_->resetPassword(token, "newsecret2"); }),
            "auth/invalid-action-code");
  // A completed reset ends the sessions the account already had, and the old password no longer
  // works.
  EXPECT_FALSE(service_->callerFor(ada.token).signedIn()) << "sessions ended";
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }),
            "auth/invalid-credential");
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "newsecret"); }), "");

  // A second link, used 61 minutes later, just past the one-hour life checked below.
  service_->sendPasswordReset("ada@example.com");
  auto late = lastResetToken();
  now_ += 61min;
  // The first late use is reported as expired and uses the token up, so the second use gets
  // invalid-action-code, the same code a malformed token gets.
  EXPECT_EQ(codeOf([&] { service_->resetPassword(late, "another1"); }), "auth/expired-action-code");
  EXPECT_EQ(codeOf([&] { service_->resetPassword(late, "another1"); }), "auth/invalid-action-code");
  EXPECT_EQ(codeOf([&] { service_->resetPassword("x", "another1"); }), "auth/invalid-action-code");
}

// Hashing a password takes a worker about 180 ms: a taken address and an
// unknown reset link are refused before it, so they cost an attacker's
// requests nothing to answer.
TEST_F(AccountServiceTest, RefusalsThatNeedNoHashComeBeforeIt) {
  service_->signUp("ada@example.com", "secret1", "Ada", "");
  // Sign-up hashes the password once.
  EXPECT_EQ(hashes_, 1);
  EXPECT_EQ(codeOf([&] { service_->signUp("ADA@example.com", "secret2", "Ada 2", ""); }),
            "auth/email-already-in-use");
  // The same length as a real token, so it is refused because no reset has it, not because of its
  // length.
  std::string unknown(43, 'A');
  EXPECT_EQ(codeOf([&] { service_->resetPassword(unknown, "newsecret"); }),
            "auth/invalid-action-code");
  EXPECT_EQ(hashes_, 1);
  service_->sendPasswordReset("ada@example.com");
  // A real token with an acceptable password hashes the new password, bringing the count to 2.
  EXPECT_EQ(codeOf([&] { service_->resetPassword(lastResetToken(), "newsecret"); }), "");
  EXPECT_EQ(hashes_, 2);
}

// Someone guessing at an account must not lock its owner out: the device the
// owner signed in from before gets in with the right password while the
// account and the guesser's network are held back.
TEST_F(AccountServiceTest, AKnownDeviceSignsInWhileGuessesHoldTheAccountBack) {
  // The origin pairs a client address with a device token; sign-up issues a device token for the
  // account.
  auto ada = service_->signUp("ada@example.com", "secret1", "Ada", "", {"198.51.100.1", ""});
  auto bob = service_->signUp("bob@example.com", "secret1", "Bob", "", {"198.51.100.2", ""});
  ASSERT_FALSE(ada.device.empty());
  const RequestOrigin guesser{"203.0.113.66", ""};
  // Five wrong guesses from one network hold back both the account and that network.
  for (int i = 0; i < 5; ++i) {
    codeOf([&] { service_->signIn("ada@example.com", "guess" + std::to_string(i), guesser); });
  }
  struct Case {
    std::string name;
    RequestOrigin origin;
    std::string code;
  };
  // Only a device token issued to this account lets the right password through the hold, from any
  // network. A token from Bob's account or a made-up one does not count.
  const Case cases[] = {
      {"the guesser", guesser, "auth/too-many-requests"},
      {"a new device of the owner", {"198.51.100.1", ""}, "auth/too-many-requests"},
      {"another account's device", {"198.51.100.1", bob.device}, "auth/too-many-requests"},
      {"the guesser with a made-up token",
       {"203.0.113.66", std::string(43, 'A')},
       "auth/too-many-requests"},
      {"the owner's device", {"198.51.100.1", ada.device}, ""},
      {"the owner's device from another network", {"203.0.113.66", ada.device}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1", c.origin); }), c.code)
        << c.name;
  }
  // The device keeps its token across sign-ins; wrong passwords sent with it
  // count against it alone, and enough of them void it.
  auto again = service_->signIn("ada@example.com", "secret1", {"198.51.100.1", ada.device});
  EXPECT_EQ(again.device, ada.device);
  // Wrong passwords sent with the device token are still answered invalid-credential rather than
  // throttled.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(codeOf([&] {
                service_->signIn("ada@example.com", "wrong!", {"", ada.device});
              }),
              "auth/invalid-credential");
  }
  // After five such failures the device token is void: the right password still signs in, but a
  // new device token is issued.
  auto fresh = service_->signIn("ada@example.com", "secret1", {"198.51.100.1", ada.device});
  EXPECT_NE(fresh.device, ada.device) << "the voided token is not renewed";
  // A new password makes every device sign in again before it is known.
  service_->sendPasswordReset("ada@example.com");
  // The reset changes the password, then five guesses from the other network hold the account back
  // again.
  service_->resetPassword(lastResetToken(), "secret2");
  for (int i = 0; i < 5; ++i) {
    codeOf([&] { service_->signIn("ada@example.com", "guess", guesser); });
  }
  // A device token issued before the reset no longer gets through the hold.
  EXPECT_EQ(codeOf([&] {
              service_->signIn("ada@example.com", "secret2", {"", fresh.device});
            }),
            "auth/too-many-requests");
}

TEST_F(AccountServiceTest, FailuresFromOneNetworkOverManyAccountsAreThrottled) {
  // Three failures per network; restart applies the change.
  limits_.sign_in_failures_per_address = 3;
  restart();
  // The accounts are made from another network, so sign-up does not count against the network
  // tested below.
  for (auto name : {"ada", "bob", "cyd", "dan"}) {
    service_->signUp(std::string(name) + "@example.com", "secret1", name, "", {"192.0.2.1", ""});
  }
  const RequestOrigin stuffer{"203.0.113.66", ""};
  // Each of these accounts fails only once, but the network fails three times, which reaches its
  // limit.
  for (auto name : {"ada", "bob", "cyd"}) {
    EXPECT_EQ(
        codeOf([&] { service_->signIn(std::string(name) + "@example.com", "nope!!", stuffer); }),
        "auth/invalid-credential");
  }
  EXPECT_EQ(codeOf([&] { service_->signIn("dan@example.com", "secret1", stuffer); }),
            "auth/too-many-requests")
      << "even a right password waits: the network has failed too often";
  // The same account from another network gets in: the hold is on the network, and this account
  // has no failures of its own.
  EXPECT_EQ(codeOf([&] { service_->signIn("dan@example.com", "secret1", {"192.0.2.9", ""}); }), "");
}

// Each account route answers a flood from one client address with
// auth/too-many-requests before doing any work, and only that address.
TEST_F(AccountServiceTest, AccountRoutesAreLimitedPerClientAddress) {
  // Two calls per client address per minute; restart applies the change.
  limits_.calls_per_address_per_minute = 2;
  restart();
  service_->signUp("ada@example.com", "secret1", "Ada", "", {"192.0.2.1", ""});
  // The same length as a real reset token, so reset calls reach the lookup and fail there.
  std::string unknown_token(43, 'A');
  struct Route {
    std::string name;
    std::function<void(const RequestOrigin&, int)> call;
  };
  const Route routes[] = {
      {"sign-up",
       [&](const RequestOrigin& from, int i) {
         // A new address for each call, so a sign-up is never refused as taken.
         service_->signUp("new" + std::to_string(i) + "@example.com", "secret1", "New", "", from);
       }},
      {"sign-in", [&](const RequestOrigin& from,
                      int) { service_->signIn("ada@example.com", "secret1", from); }},
      {"reset request", [&](const RequestOrigin& from,
                            int) { service_->sendPasswordReset("nobody@example.com", from); }},
      {"reset", [&](const RequestOrigin& from,
                    int) { service_->resetPassword(unknown_token, "secret2", from); }},
  };
  for (const auto& route : routes) {
    // The route's index (0 to 3) picks its own flood address, so each route starts from an address
    // with no calls counted.
    const RequestOrigin flood{"203.0.113." + std::to_string(&route - routes), ""};
    for (int i = 0; i < 2; ++i) {
      // The first two calls pass the limiter, though some routes still fail for other reasons,
      // such as an unknown address or token.
      EXPECT_NE(codeOf([&] { route.call(flood, i); }), "auth/too-many-requests") << route.name;
    }
    // The hash count before the third call, to check that the refusal comes before any hashing.
    auto hashes = hashes_;
    EXPECT_EQ(codeOf([&] { route.call(flood, 2); }), "auth/too-many-requests") << route.name;
    EXPECT_EQ(hashes_, hashes) << route.name << ": refused before hashing";
    // Another client address has its own count and is not refused.
    EXPECT_NE(codeOf([&] {
                route.call({"198.51.100.1" + std::to_string(&route - routes), ""}, 3);
              }),
              "auth/too-many-requests")
        << route.name << " from another address";
  }
  // After a minute the sign-in route's flood address may call again.
  now_ += 1min;
  EXPECT_EQ(codeOf([&] {
              service_->signIn("ada@example.com", "secret1", {"203.0.113.1", ""});
            }),
            "")
      << "a minute later";
}

TEST_F(AccountServiceTest, ResetMailsPerAddressAndGuestsPerNetworkAreCappedPerHour) {
  // Two reset mails per mailbox per hour and two guests per network per hour; restart applies the
  // change.
  limits_.reset_mails_per_hour = 2;
  limits_.guests_per_address_per_hour = 2;
  restart();
  service_->signUp("ada@example.com", "secret1", "Ada", "");
  for (int i = 0; i < 2; ++i) {
    // From ever-new client addresses: the cap is the mailbox's.
    service_->sendPasswordReset("ada@example.com", {"198.51.100." + std::to_string(i), ""});
  }
  // A third request from yet another address is refused, even with the address in upper case.
  EXPECT_EQ(codeOf([&] {
              service_->sendPasswordReset("ADA@example.com", {"192.0.2.50", ""});
            }),
            "auth/too-many-requests");
  // The refused request sent no mail.
  EXPECT_EQ(mail_->sent.size(), 2u);

  const RequestOrigin network{"203.0.113.7", ""};
  service_->signInAnonymously(network);
  service_->signInAnonymously(network);
  // A third guest from the same network is refused; another network is still allowed.
  EXPECT_EQ(codeOf([&] { service_->signInAnonymously(network); }), "auth/too-many-requests");
  EXPECT_EQ(codeOf([&] { service_->signInAnonymously({"203.0.113.8", ""}); }), "");

  // After 61 minutes, past the hour, both caps allow calls again.
  now_ += 61min;
  EXPECT_EQ(codeOf([&] {
              service_->sendPasswordReset("ada@example.com", {"192.0.2.50", ""});
            }),
            "");
  EXPECT_EQ(codeOf([&] { service_->signInAnonymously(network); }), "");
}

TEST_F(AccountServiceTest, AdminCommandSetsTheProfileFlag) {
  auto ada = service_->signUp("Ada@Example.com", "secret1", "Ada", "");
  // setAdmin finds the account by its trimmed, lowercased address and returns the uid.
  EXPECT_EQ(setAdmin(store_, "ada@example.com ", true), ada.user.uid);
  // A session made before the flag was set now reports admin, read from the profile.
  auto caller = service_->callerFor(ada.token);
  EXPECT_TRUE(caller.admin);
  // The account can also be named by its uid; this turns the flag off.
  EXPECT_EQ(setAdmin(store_, ada.user.uid, false), ada.user.uid) << "by account id";
  // An unknown address or id throws AdminGrantError.
  EXPECT_THROW(setAdmin(store_, "nobody@example.com", true), AdminGrantError);
  EXPECT_THROW(setAdmin(store_, "no/such id", true), AdminGrantError);

  fail_profiles_ = false;
  store::WriteBatch batch;
  // Without the profile document setAdmin refuses, even for a known account.
  batch.remove(store::DocumentPath::parse("users/" + ada.user.uid));
  store_.commit(batch);
  EXPECT_THROW(setAdmin(store_, "ada@example.com", true), AdminGrantError) << "no profile";
}

}  // namespace
}  // namespace quillmere::auth
