// The account service on a real SQLite store with a hand-moved clock:
// sign-up and sign-in answers, throttling, session expiry and revocation,
// password resets and the administrator command.
#include "platform/auth/account_service.h"

#include <gtest/gtest.h>

#include "platform/auth/admin_grant.h"
#include "platform/auth/auth_error.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace quillmere::auth {
namespace {

using namespace std::chrono_literals;

struct SentMail : Mailer {
  std::vector<MailMessage> sent;
  void send(const MailMessage& message) override { sent.push_back(message); }
};

class AccountServiceTest : public ::testing::Test {
 protected:
  AccountServiceTest() { restart(); }

  void restart() {
    service_.reset();
    auto mailer = std::make_unique<SentMail>();
    mail_ = mailer.get();
    AccountSettings settings{.session_days = 30,
                             .guest_email_domain = "guests.example",
                             .link_base = [] { return std::string("https://q.example"); },
                             .clock = [this] { return now_; },
                             .hash_password =
                                 [this](std::string_view password) {
                                   ++hashes_;
                                   return hashPassword(password);
                                 }};
    service_ = std::make_unique<AccountService>(
        store_, settings, std::move(mailer), [this](store::Store& store, const NewAccount& a) {
          if (fail_profiles_) throw store::StoreError(store::ErrorCode::kUnavailable, "busy");
          created_.push_back(a);
          store::WriteBatch batch;
          batch.set(store::DocumentPath::parse("users/" + a.uid), store::Value::Map{});
          store.commit(batch);
        });
  }

  // The wire code a call fails with ("" when it succeeds).
  template <typename F>
  static std::string codeOf(F&& call) {
    try {
      call();
      return "";
    } catch (const AuthError& error) {
      return error.code();
    }
  }

  // The reset token from the last e-mail's link.
  std::string lastResetToken() const {
    const auto& text = mail_->sent.back().text;
    auto at = text.find("token=") + 6;
    return text.substr(at, 43);
  }

  testing::TempDir dir_;
  store::SqliteStore store_{dir_.path() / "q.db"};
  TimePoint now_ = TimePoint(std::chrono::seconds(1'800'000'000));
  bool fail_profiles_ = false;
  int hashes_ = 0;  // passwords hashed
  std::vector<NewAccount> created_;
  SentMail* mail_ = nullptr;
  std::unique_ptr<AccountService> service_;
};

TEST_F(AccountServiceTest, SignUpAndSignInAnswers) {
  auto first = service_->signUp("  Ada@Example.com ", "secret1", "Ada", "ic");
  EXPECT_EQ(first.user.email, "Ada@Example.com") << "stored as entered, trimmed";
  EXPECT_EQ(first.user.providerId, "password");
  EXPECT_EQ(first.token.size(), 43u);
  EXPECT_EQ(first.expiresAt, now_ + 30 * 24h);

  const std::string long_email = std::string(250, 'a') + "@x.io";
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* code;
  };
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
  for (const auto& c : cases) EXPECT_EQ(codeOf(c.call), c.code) << c.what;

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
  EXPECT_NE(one.user.uid, two.user.uid);
  EXPECT_TRUE(one.user.isAnonymous());
  ASSERT_EQ(created_.size(), 2u);
  const auto& guest = created_[0];
  EXPECT_EQ(guest.kind, SignInKind::kAnonymous);
  EXPECT_EQ(guest.displayName, "Guest-" + guest.uid.substr(0, 5));
  std::string local = "guest" + guest.uid.substr(0, 5);
  for (auto& c : local) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(guest.email, local + "@guests.example");
  auto caller = service_->callerFor(one.token);
  EXPECT_EQ(caller.uid, one.user.uid);
  EXPECT_TRUE(caller.guest);
}

TEST_F(AccountServiceTest, AFailedProfileLeavesNoAccount) {
  fail_profiles_ = true;
  EXPECT_THROW(service_->signUp("ada@example.com", "secret1", "Ada", ""), store::StoreError);
  EXPECT_THROW(service_->signInAnonymously(), store::StoreError);
  EXPECT_TRUE(store_.query(store::Query{store::CollectionPath::parse("authAccounts")}).empty());
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }),
            "auth/invalid-credential");
  fail_profiles_ = false;
  EXPECT_EQ(codeOf([&] { service_->signUp("ada@example.com", "secret1", "Ada", ""); }), "")
      << "the address is free again";
}

TEST_F(AccountServiceTest, RepeatedFailuresAreThrottledPerAddress) {
  service_->signUp("ada@example.com", "secret1", "Ada", "");
  service_->signUp("bob@example.com", "secret1", "Bob", "");
  for (int i = 0; i < 4; ++i) codeOf([&] { service_->signIn("ada@example.com", "wrong!"); });
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }), "")
      << "four failures are allowed, and a success clears them";
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(codeOf([&] { service_->signIn("ADA@example.com", "wrong!"); }),
              "auth/invalid-credential");
  }
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }),
            "auth/too-many-requests");
  EXPECT_EQ(codeOf([&] { service_->signIn("bob@example.com", "secret1"); }), "")
      << "other addresses are not affected";
  now_ += 15min;
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }), "");
}

TEST_F(AccountServiceTest, SessionsExpireUnlessRenewedAndEndAtSignOut) {
  auto ada = service_->signUp("ada@example.com", "secret1", "Ada", "");
  now_ += 20 * 24h;
  auto renewed = service_->renewSession(ada.token);
  EXPECT_EQ(renewed.expiresAt, now_ + 30 * 24h);
  EXPECT_EQ(renewed.user.uid, ada.user.uid);
  now_ += 20 * 24h;
  EXPECT_EQ(service_->callerFor(ada.token).uid, ada.user.uid) << "40 days on, renewed at 20";
  now_ += 11 * 24h;
  EXPECT_FALSE(service_->callerFor(ada.token).signedIn());
  EXPECT_EQ(codeOf([&] { service_->renewSession(ada.token); }), "auth/user-token-expired");

  auto again = service_->signIn("ada@example.com", "secret1");
  EXPECT_TRUE(service_->callerFor(again.token).signedIn()) << "now cached";
  service_->signOut(again.token);
  EXPECT_FALSE(service_->callerFor(again.token).signedIn()) << "at once, despite the cache";
  EXPECT_EQ(codeOf([&] { service_->signOut(again.token); }), "") << "idempotent";
  EXPECT_FALSE(service_->callerFor("not a token").signedIn());
}

TEST_F(AccountServiceTest, ResetLinksWorkOnceWithinTheHourAndEndSessions) {
  auto ada = service_->signUp("ada@example.com", "secret1", "Ada", "");
  EXPECT_EQ(codeOf([&] { service_->sendPasswordReset("nobody@example.com"); }),
            "auth/user-not-found");
  EXPECT_EQ(codeOf([&] { service_->sendPasswordReset("nobody"); }), "auth/invalid-email");

  service_->sendPasswordReset(" ADA@example.com");
  ASSERT_EQ(mail_->sent.size(), 1u);
  EXPECT_EQ(mail_->sent[0].to, "ada@example.com");
  EXPECT_NE(mail_->sent[0].text.find("https://q.example/v1/auth/resetPassword?token="),
            std::string::npos);
  auto token = lastResetToken();
  EXPECT_EQ(codeOf([&] { service_->resetPassword(token, "short"); }), "auth/weak-password");
  EXPECT_EQ(codeOf([&] { service_->resetPassword(token, "newsecret"); }), "")
      << "a weak password did not use the link up";
  EXPECT_EQ(codeOf([&] { service_->resetPassword(token, "newsecret2"); }),
            "auth/invalid-action-code");
  EXPECT_FALSE(service_->callerFor(ada.token).signedIn()) << "sessions ended";
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "secret1"); }),
            "auth/invalid-credential");
  EXPECT_EQ(codeOf([&] { service_->signIn("ada@example.com", "newsecret"); }), "");

  service_->sendPasswordReset("ada@example.com");
  auto late = lastResetToken();
  now_ += 61min;
  EXPECT_EQ(codeOf([&] { service_->resetPassword(late, "another1"); }), "auth/expired-action-code");
  EXPECT_EQ(codeOf([&] { service_->resetPassword(late, "another1"); }), "auth/invalid-action-code");
  EXPECT_EQ(codeOf([&] { service_->resetPassword("x", "another1"); }), "auth/invalid-action-code");
}

// Hashing a password takes a worker about 180 ms: a taken address and an
// unknown reset link are refused before it, so they cost an attacker's
// requests nothing to answer.
TEST_F(AccountServiceTest, RefusalsThatNeedNoHashComeBeforeIt) {
  service_->signUp("ada@example.com", "secret1", "Ada", "");
  EXPECT_EQ(hashes_, 1);
  EXPECT_EQ(codeOf([&] { service_->signUp("ADA@example.com", "secret2", "Ada 2", ""); }),
            "auth/email-already-in-use");
  std::string unknown(43, 'A');
  EXPECT_EQ(codeOf([&] { service_->resetPassword(unknown, "newsecret"); }),
            "auth/invalid-action-code");
  EXPECT_EQ(hashes_, 1);
  service_->sendPasswordReset("ada@example.com");
  EXPECT_EQ(codeOf([&] { service_->resetPassword(lastResetToken(), "newsecret"); }), "");
  EXPECT_EQ(hashes_, 2);
}

TEST_F(AccountServiceTest, AdminCommandSetsTheProfileFlag) {
  auto ada = service_->signUp("Ada@Example.com", "secret1", "Ada", "");
  EXPECT_EQ(setAdmin(store_, "ada@example.com ", true), ada.user.uid);
  auto caller = service_->callerFor(ada.token);
  EXPECT_TRUE(caller.admin);
  EXPECT_EQ(setAdmin(store_, ada.user.uid, false), ada.user.uid) << "by account id";
  EXPECT_THROW(setAdmin(store_, "nobody@example.com", true), AdminGrantError);
  EXPECT_THROW(setAdmin(store_, "no/such id", true), AdminGrantError);

  fail_profiles_ = false;
  store::WriteBatch batch;
  batch.remove(store::DocumentPath::parse("users/" + ada.user.uid));
  store_.commit(batch);
  EXPECT_THROW(setAdmin(store_, "ada@example.com", true), AdminGrantError) << "no profile";
}

}  // namespace
}  // namespace quillmere::auth
