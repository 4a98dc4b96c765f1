// The /v1/auth endpoints on a real Backend: answers and codes on the wire,
// sessions as Bearer tokens on /v1/call and as the live socket's auth frame,
// and the password reset e-mail written to the outbox.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>

#include "backend_fixture.h"
#include "http_client.h"
#include "log_capture.h"
#include "platform/auth/admin_grant.h"
#include "platform/auth/secrets.h"
#include "platform/store/value_json.h"

namespace quillmere {
namespace {

namespace http = boost::beast::http;
using store::Value;

// Starts a backend that resolves real sessions. Its profile creator records each kind and writes
// users/<uid> with the e-mail, and its whoAmI operation echoes the caller's uid and its guest and
// admin flags.
class AuthHttpTest : public testing::BackendFixture {
 protected:
  void SetUp() override {
    startBackend({}, [this](Backend& backend) {
      backend.setCallerResolver(nullptr);  // the real sessions
      // The profile keeps the e-mail, so live-listen tests can check whether a reader sees that
      // field.
      backend.setProfileCreator([this](store::Store& store, const auth::NewAccount& account) {
        kinds_.push_back(account.kind);
        store::WriteBatch batch;
        batch.set(store::DocumentPath::parse("users/" + account.uid),
                  Value::Map{{"email", account.email}});
        store.commit(batch);
      });
      // Lets tests see how the backend resolved a token into a caller.
      backend.operations().add("whoAmI", [](const ops::CallContext& context, const Value&) {
        return Value(Value::Map{{"uid", context.caller.uid},
                                {"guest", context.caller.guest},
                                {"admin", context.caller.admin}});
      });
    });
  }

  // Posts the body, optionally as the Bearer token, and checks the status (ok by default). A
  // status mismatch is reported, but the body is still decoded and returned.
  Value answer(std::string_view path, std::string body, std::string_view token = {},
               http::status expected = http::status::ok) {
    auto response = post(path, std::move(body), token);
    EXPECT_EQ(response.result(), expected) << path << " " << response.body();
    return store::decodeJson(response.body());
  }
  // Expects an error body of the form {"error":{"code":...}}.
  static std::string code(const Value& error) {
    return error.find("error")->find("code")->string();
  }

  // Calls through /v1/call with the token and returns the result field; an empty token calls as a
  // signed-out visitor.
  Value whoAmI(std::string_view token) {
    return *answer("/v1/call/whoAmI", R"({"data":{}})", token).find("result");
  }

  // The kind of each new account, in the order the profiles were made.
  std::vector<auth::SignInKind> kinds_;
};

TEST_F(AuthHttpTest, SignInPathsAndCallers) {
  auto signed_up = answer(
      "/v1/auth/signUp",
      R"({"email":"Ada@Example.com","password":"secret1","displayName":"Ada","role":"executor"})");
  auto token = signed_up.find("session")->find("token")->string();
  const auto& user = *signed_up.find("user");
  EXPECT_EQ(user.find("email")->string(), "Ada@Example.com");
  EXPECT_EQ(user.find("displayName")->string(), "Ada");
  EXPECT_FALSE(user.find("isAnonymous")->boolean());
  EXPECT_EQ(user.find("providerId")->string(), "password");
  // expiresAt is in milliseconds since the epoch; a value in seconds would be far below 1.7e12.
  EXPECT_GT(signed_up.find("session")->find("expiresAt")->integer(), 1'700'000'000'000);
  auto uid = user.find("uid")->string();

  auto me = whoAmI(token);
  EXPECT_EQ(me.find("uid")->string(), uid);
  EXPECT_FALSE(me.find("guest")->boolean());
  EXPECT_FALSE(me.find("admin")->boolean());
  // A call without a token gets an empty uid, not an error.
  EXPECT_EQ(whoAmI("").find("uid")->string(), "");

  struct Refusal {
    std::string_view path, body, code;
    http::status status;
  };
  // Wrong credentials and a missing session map to 401, bad input to 400, and a sign-in provider
  // that is not enabled to 403.
  const Refusal refusals[] = {
      {"/v1/auth/signIn", R"({"email":"ada@example.com","password":"wrong!"})",
       "auth/invalid-credential", http::status::unauthorized},
      {"/v1/auth/signUp", R"({"email":"ada@example.com","password":"secret1","displayName":"A"})",
       "auth/email-already-in-use", http::status::bad_request},
      {"/v1/auth/signUp", R"({"email":"b@x.io","password":"12345","displayName":"B"})",
       "auth/weak-password", http::status::bad_request},
      {"/v1/auth/signUp", R"({"email":7,"password":"secret1","displayName":"B"})",
       "auth/invalid-argument", http::status::bad_request},
      {"/v1/auth/signIn", "not json", "auth/invalid-argument", http::status::bad_request},
      {"/v1/auth/session", "{}", "auth/user-token-expired", http::status::unauthorized},
      {"/v1/auth/google/begin", "{}", "auth/operation-not-allowed", http::status::forbidden},
  };
  for (const auto& r : refusals)
    EXPECT_EQ(code(answer(r.path, std::string(r.body), {}, r.status)), r.code) << r.body;

  auto signed_in = answer("/v1/auth/signIn", R"({"email":"ADA@example.com","password":"secret1"})");
  auto second = signed_in.find("session")->find("token")->string();
  // /v1/auth/session renews the token sent as Bearer and answers with its user.
  auto renewed = answer("/v1/auth/session", "{}", second);
  EXPECT_EQ(renewed.find("user")->find("uid")->string(), uid);

  // Administrators come from the profile.
  store::WriteBatch batch;
  // The flag is written straight to the profile document.
  batch.update(store::DocumentPath::parse("users/" + uid), {{"isAdmin", true}});
  backend_->store().commit(batch);
  auto guest = answer("/v1/auth/signInAnonymously", "{}");
  EXPECT_TRUE(guest.find("user")->find("isAnonymous")->boolean());
  EXPECT_EQ(guest.find("user")->find("providerId")->string(), "anonymous");
  auto guest_me = whoAmI(guest.find("session")->find("token")->string());
  EXPECT_TRUE(guest_me.find("guest")->boolean());
  EXPECT_FALSE(guest_me.find("admin")->boolean());
  // The session made before the flag was set now reports admin.
  EXPECT_TRUE(whoAmI(second).find("admin")->boolean());
  // Only the password sign-up and the guest made profiles; the sign-in and the refused sign-ups
  // did not.
  EXPECT_EQ(kinds_, (std::vector{auth::SignInKind::kPassword, auth::SignInKind::kAnonymous}));
}

TEST_F(AuthHttpTest, ASignedOutTokenIsAVisitorEverywhere) {
  auto signed_up = answer(
      "/v1/auth/signUp", R"({"email":"ada@example.com","password":"secret1","displayName":"Ada"})");
  auto token = signed_up.find("session")->find("token")->string();
  auto uid = signed_up.find("user")->find("uid")->string();
  store::WriteBatch batch;
  // A notification owned by this account; the signed-out connection below is denied it.
  batch.set(store::DocumentPath::parse("notifications/n1"), Value::Map{{"userId", uid}});
  backend_->store().commit(batch);
  const std::string listen = R"({"t":"listen","id":1,"doc":"notifications/n1"})";

  auto ws = openLive();
  // On the live socket, the session token goes in an auth frame rather than a header.
  send(*ws, R"({"t":"auth","token":")" + token + R"("})");
  send(*ws, listen);
  EXPECT_EQ(receive(*ws).find("t")->string(), "snapshot");

  // Sign-out answers an empty object.
  EXPECT_EQ(answer("/v1/auth/signOut", "{}", token).map().size(), 0u);
  EXPECT_EQ(answer("/v1/auth/signOut", "{}", token).map().size(), 0u) << "idempotent";
  EXPECT_EQ(whoAmI(token).find("uid")->string(), "");
  EXPECT_EQ(code(answer("/v1/auth/session", "{}", token, http::status::unauthorized)),
            "auth/user-token-expired");
  // A new connection that sends the signed-out token is a visitor and is denied the notification.
  auto again = openLive();
  send(*again, R"({"t":"auth","token":")" + token + R"("})");
  send(*again, listen);
  EXPECT_EQ(receive(*again).find("code")->string(), "permission-denied");
}

// A live connection follows its session: when the session ends, listeners of
// what only its account may read end with "permission-denied", the others go
// on as a signed-out visitor sees them, the connection is told it is signed
// out, and the account's other sessions keep listening unless they ended too.
TEST_F(AuthHttpTest, AnEndedSessionSignsItsLiveConnectionsOut) {
  // Each case is how a session ends, the action that ends it, and whether the account's other
  // session ends as well.
  struct Ending {
    std::string_view how;
    std::function<void(const std::string& token, const std::string& uid)> end;
    bool other_session_ends;
  };
  const Ending endings[] = {
      {"sign-out",
       [this](const std::string& token, const std::string&) {
         answer("/v1/auth/signOut", "{}", token);
       },
       false},
      {"every session of the account (a password reset)",
       [this](const std::string&, const std::string& uid) {
         // revokeAll ends every session of the uid, which is what a password reset does.
         backend_->accounts().sessions().revokeAll(uid);
       },
       true},
      {"expiry, seen when the session is renewed",
       [this](const std::string& token, const std::string&) {
         store::WriteBatch batch;
         // Sessions are stored under the SHA-256 hex of the token; an expiresAt one second after
         // the epoch is long past.
         batch.update(store::DocumentPath::parse("authSessions/" + auth::sha256Hex(token)),
                      {{"expiresAt", store::Timestamp::fromMicros(1'000'000)}});
         backend_->store().commit(batch);
         // Renewing reads the session itself (API calls may answer from a
         // cache for a few seconds).
         EXPECT_EQ(code(answer("/v1/auth/session", "{}", token, http::status::unauthorized)),
                   "auth/user-token-expired");
       },
       false},
  };
  // Each ending uses a new account, so listeners and sessions from earlier cases do not interfere.
  int account = 0;
  for (const auto& [how, end, other_session_ends] : endings) {
    SCOPED_TRACE(how);
    auto email = "user" + std::to_string(++account) + "@example.com";
    auto signed_up = answer("/v1/auth/signUp", R"({"email":")" + email +
                                                   R"(","password":"secret1","displayName":"U"})");
    auto token = signed_up.find("session")->find("token")->string();
    auto uid = signed_up.find("user")->find("uid")->string();
    // A second session of the same account, used by the kept connection.
    auto other = answer("/v1/auth/signIn", R"({"email":")" + email + R"(","password":"secret1"})")
                     .find("session")
                     ->find("token")
                     ->string();
    // Writes a notification owned by this account, which the query mine matches.
    auto notify = [&](const std::string& id) {
      store::WriteBatch batch;
      batch.set(store::DocumentPath::parse("notifications/" + id), Value::Map{{"userId", uid}});
      backend_->store().commit(batch);
    };
    notify(uid + "-1");
    const std::string mine =
        R"({"collection":"notifications","where":[["userId","==",")" + uid + R"("]]})";
    auto listenTo = [&](testing::LiveSocket& ws, int id) {
      send(ws, R"({"t":"listen","id":)" + std::to_string(id) + R"(,"query":)" + mine + "}");
    };
    auto expectDenied = [](const Value& frame, int id) {
      EXPECT_EQ(frame.find("t")->string(), "error");
      EXPECT_EQ(frame.find("id")->integer(), id);
      EXPECT_EQ(frame.find("code")->string(), "permission-denied");
    };

    // This connection authenticates with the session that is about to end.
    auto ws = openLive();
    send(*ws, R"({"t":"auth","token":")" + token + R"("})");
    listenTo(*ws, 1);
    EXPECT_EQ(receive(*ws).find("docs")->list().size(), 1u);
    send(*ws, R"({"t":"listen","id":2,"doc":"users/)" + uid + R"("})");
    auto profile = receive(*ws);
    // Its owner sees the profile with its e-mail.
    EXPECT_TRUE(profile.find("docs")->list()[0].find("data")->find("email")) << "own profile";
    auto kept = openLive();
    send(*kept, R"({"t":"auth","token":")" + other + R"("})");
    listenTo(*kept, 1);
    EXPECT_EQ(receive(*kept).find("docs")->list().size(), 1u);

    end(token, uid);
    // First, the owner-only listener 1 is denied.
    expectDenied(receive(*ws), 1);
    // Then listener 2 is answered again as a visitor sees it, without the e-mail.
    auto visitors_profile = receive(*ws);
    EXPECT_EQ(visitors_profile.find("t")->string(), "snapshot");
    EXPECT_EQ(visitors_profile.find("id")->integer(), 2);
    EXPECT_FALSE(visitors_profile.find("docs")->list()[0].find("data")->find("email"))
        << "the profile as a visitor sees it";
    // The signedOut frame comes last.
    EXPECT_EQ(receive(*ws).find("t")->string(), "signedOut") << "after what still holds";

    // A second notification; the kept connection receives it as added when its session still
    // lives.
    notify(uid + "-2");
    // Frames of one connection arrive in order: a change still delivered to
    // the ended listener would come before the answer to this later listen.
    listenTo(*ws, 3);
    expectDenied(receive(*ws), 3);
    // When every session ended, the kept connection's listener is denied as well.
    if (other_session_ends) {
      expectDenied(receive(*kept), 1);
    } else {
      auto changes = receive(*kept);
      EXPECT_EQ(changes.find("t")->string(), "changes");
      EXPECT_EQ(changes.find("changes")->list()[0].find("type")->string(), "added");
    }
  }
}

TEST_F(AuthHttpTest, ResetEmailGoesToTheOutboxAndTheLinkWorksOnce) {
  answer("/v1/auth/signUp",
         R"({"email":"ada@example.com","password":"secret1","displayName":"Ada"})");
  // Captures the log from here on, to check later what was and was not written to it.
  testing::LogCapture log;
  answer("/v1/auth/sendPasswordReset", R"({"email":"ada@example.com"})");
  // An unknown address is refused with 400 user-not-found.
  EXPECT_EQ(code(answer("/v1/auth/sendPasswordReset", R"({"email":"bob@example.com"})", {},
                        http::status::bad_request)),
            "auth/user-not-found");

  auto outbox = data_dir_.path() / "outbox";
  // One file, because only the request for a known address wrote to the outbox.
  std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(outbox), {});
  ASSERT_EQ(files.size(), 1u);
  struct stat info {};
  ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
  // Mode 0600: only the owner may read or write the mail file.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  std::ifstream in(files[0]);
  std::string mail((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(mail.find("To: <ada@example.com>\r\n"), std::string::npos);
  EXPECT_NE(mail.find("Subject: "), std::string::npos);
  auto link_at = mail.find(backend_->origin() + "/v1/auth/resetPassword?token=");
  ASSERT_NE(link_at, std::string::npos) << mail;
  // The token is the 43 characters after "token=" in the link.
  auto token = mail.substr(mail.find("token=", link_at) + 6, 43);

  EXPECT_NE(log.text().find("password reset e-mail written to " + files[0].string()),
            std::string::npos)
      << log.text();
  EXPECT_EQ(log.text().find(token), std::string::npos) << "the token is never logged";
  EXPECT_EQ(log.text().find("secret1"), std::string::npos);

  // The e-mailed link is a top-level navigation (no Origin) and its form
  // posts back from the server's own origin.
  platform::testing::Client client(port_);
  // A plain GET without an Origin header, as when the link is opened.
  auto page = client.request(http::verb::get, "/v1/auth/resetPassword?token=" + token);
  EXPECT_EQ(page.result(), http::status::ok);
  EXPECT_NE(page[http::field::content_type].find("text/html"), std::string::npos);
  // connect-src 'self' keeps the page's requests to the server's own origin.
  EXPECT_NE(page["Content-Security-Policy"].find("connect-src 'self'"), std::string::npos);
  EXPECT_EQ(page["Referrer-Policy"], "no-referrer");
  // The HTML does not contain the token.
  EXPECT_EQ(page.body().find(token), std::string::npos) << "the page reads it from its address";
  const std::string reset = R"({"token":")" + token + R"(","newPassword":"newsecret"})";
  // The POST carries the server's own address as its Origin, as the page's form would send it.
  auto done = client.request(http::verb::post, "/v1/auth/resetPassword",
                             {{http::field::origin, "http://127.0.0.1"}}, reset);
  EXPECT_EQ(done.result(), http::status::ok) << done.body();
  // The same token a second time is refused.
  EXPECT_EQ(code(answer("/v1/auth/resetPassword", reset, {}, http::status::bad_request)),
            "auth/invalid-action-code");
  answer("/v1/auth/signIn", R"({"email":"ada@example.com","password":"newsecret"})");
  EXPECT_EQ(log.text().find("newsecret"), std::string::npos);
}

// Whether an address has an account must not show through the read API: a
// read of the account records is refused the same way whether or not the
// record is there, for every caller, administrators included.
TEST_F(AuthHttpTest, AccountRecordsAreHiddenFromEveryReader) {
  auto ada = answer("/v1/auth/signUp",
                    R"({"email":"ada@example.com","password":"secret1","displayName":"Ada"})");
  auto uid = ada.find("user")->find("uid")->string();
  // Makes Ada an administrator, so one of the readers below is an administrator.
  auth::setAdmin(backend_->store(), "ada@example.com", true);
  auto admin = answer("/v1/auth/signIn", R"({"email":"ada@example.com","password":"secret1"})");
  ASSERT_TRUE(whoAmI(admin.find("session")->find("token")->string()).find("admin")->boolean());
  // The readers are a signed-out visitor (empty token) and the administrator.
  const std::string readers[] = {"", admin.find("session")->find("token")->string()};

  // authEmails documents are keyed by the SHA-256 hex of the address. One exists and one does not,
  // and both must be refused alike.
  auto taken = auth::sha256Hex("ada@example.com");
  auto free = auth::sha256Hex("nobody@example.com");
  const std::string paths[] = {"authEmails/" + taken, "authEmails/" + free, "authAccounts/" + uid,
                               "authAccounts/" + uid + "/ideas/x", "rateLimits/x"};
  for (const auto& token : readers) {
    for (const auto& path : paths) {
      auto response = post("/v1/get", R"({"data":{"path":")" + path + R"("}})", token);
      EXPECT_EQ(response.result(), http::status::forbidden) << path << " " << response.body();
    }
    // A query over the whole collection is refused too.
    auto query = post("/v1/query", R"({"data":{"collection":"authEmails"}})", token);
    EXPECT_EQ(query.result(), http::status::forbidden) << query.body();
    auto ws = openLive();
    // With an empty token no auth frame is sent, so the connection stays signed out.
    if (!token.empty()) send(*ws, R"({"t":"auth","token":")" + token + R"("})");
    for (const auto& path : paths) {
      send(*ws, R"({"t":"listen","id":1,"doc":")" + path + R"("})");
      EXPECT_EQ(receive(*ws).find("code")->string(), "permission-denied") << path;
    }
  }
}

// Taking an account's administrator rights away reaches what it already
// holds: its live listeners allowed only to an administrator end, its
// connection listens as the account it now is, and its calls are no longer
// an administrator's.
TEST_F(AuthHttpTest, ADemotedAdministratorLosesItsRightsOnLiveConnectionsAndCalls) {
  answer("/v1/auth/signUp",
         R"({"email":"ada@example.com","password":"secret1","displayName":"Ada"})");
  auth::setAdmin(backend_->store(), "ada@example.com", true);
  auto token = answer("/v1/auth/signIn", R"({"email":"ada@example.com","password":"secret1"})")
                   .find("session")
                   ->find("token")
                   ->string();
  ASSERT_TRUE(whoAmI(token).find("admin")->boolean());
  store::WriteBatch batch;
  // Analytics events, which only an administrator may follow here, and a public idea, which the
  // account may still follow after demotion.
  batch.set(store::DocumentPath::parse("analytics_events/e1"), Value::Map{{"name", "x"}});
  batch.set(store::DocumentPath::parse("ideas/i1"),
            Value::Map{{"visibility", "public"}, {"icUserId", "someone"}});
  backend_->store().commit(batch);
  const std::string events = R"({"collection":"analytics_events"})";
  const std::string ideas = R"({"collection":"ideas","where":[["visibility","==","public"]]})";

  auto ws = openLive();
  send(*ws, R"({"t":"auth","token":")" + token + R"("})");
  send(*ws, R"({"t":"listen","id":1,"query":)" + events + "}");
  EXPECT_EQ(receive(*ws).find("docs")->list().size(), 1u);
  send(*ws, R"({"t":"listen","id":2,"query":)" + ideas + "}");
  EXPECT_EQ(receive(*ws).find("docs")->list().size(), 1u);

  // The demotion reaches the open connection without any new auth frame.
  auth::setAdmin(backend_->store(), "ada@example.com", false);
  // The administrator-only listener 1 ends first.
  auto ended = receive(*ws);
  EXPECT_EQ(ended.find("id")->integer(), 1);
  EXPECT_EQ(ended.find("code")->string(), "permission-denied");
  // The connection then takes the account's new standing: what it may
  // still follow starts again, and it stays signed in.
  auto again = receive(*ws);
  EXPECT_EQ(again.find("t")->string(), "snapshot");
  EXPECT_EQ(again.find("id")->integer(), 2);
  // A new listen to the events is now refused.
  send(*ws, R"({"t":"listen","id":3,"query":)" + events + "}");
  auto refused = receive(*ws);
  EXPECT_EQ(refused.find("id")->integer(), 3);
  EXPECT_EQ(refused.find("code")->string(), "permission-denied");
  // Calls also stop being an administrator's.
  EXPECT_FALSE(whoAmI(token).find("admin")->boolean());
}

// Behind a reverse proxy every client arrives from the proxy's address: the
// limits count the address the proxy forwards, but only from a configured
// proxy, so a client cannot spread its calls over made-up addresses.
TEST_F(AuthHttpTest, GuestLimitCountsTheForwardedClientOnlyBehindATrustedProxy) {
  struct Case {
    std::string proxies;
    std::vector<std::string> forwarded;  // one request each
    // Whether each is allowed; unset where earlier calls from this process's
    // own address (the limiter is process-wide) may already count.
    std::vector<std::optional<bool>> allowed;
  };
  // With no trusted proxy, every request counts against the connecting address, so the third is
  // over the limit of 2. With the local proxy trusted, each forwarded address counts alone: the
  // first address is allowed twice and refused the third time.
  const Case cases[] = {
      // The header is ignored: every request counts as 127.0.0.1's.
      {"", {"198.51.100.1", "198.51.100.2", "198.51.100.3"}, {std::nullopt, std::nullopt, false}},
      {"127.0.0.1",
       {"198.51.100.1", "198.51.100.2", "198.51.100.1", "198.51.100.1"},
       {true, true, true, false}},
  };
  for (const auto& c : cases) {
    // Each case restarts the backend with its own proxy setting and a guest limit of 2.
    backend_->stop();
    backend_.reset();
    startBackend([&](platform::ServerConfig& config) {
      config.auth.guests_per_address_per_hour = 2;
      if (!c.proxies.empty()) config.trusted_proxies = {c.proxies};
    });
    for (std::size_t i = 0; i < c.forwarded.size(); ++i) {
      // A fresh client for each request.
      platform::testing::Client client(port_);
      // Sent raw, so the X-Forwarded-For header reaches the server exactly as written.
      client.sendRaw(
          "POST /v1/auth/signInAnonymously HTTP/1.1\r\nHost: 127.0.0.1\r\n"
          "X-Forwarded-For: " +
          c.forwarded[i] + "\r\nContent-Length: 2\r\n\r\n{}");
      auto response = client.read();
      // Unset entries are sent but not checked.
      if (!c.allowed[i]) continue;
      EXPECT_EQ(response.result() == http::status::ok, *c.allowed[i])
          << "proxies \"" << c.proxies << "\", request " << i << ": " << response.body();
    }
  }
}

}  // namespace
}  // namespace quillmere
