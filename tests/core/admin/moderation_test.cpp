// The admin panel's moderation and bulk operations through the backend: a
// ban ends sessions and live listeners at once and refuses later sign-ins, a
// restriction refuses the covered writes, no administrator can act on
// themself or the last administrator, deleting a user leaves the ideas that
// named them readable, and bulk archive / delete report each idea's outcome.
#include <gtest/gtest.h>

#include "ops_fixture.h"
#include "platform/auth/auth_error.h"
#include "platform/store/value_json.h"
#include "postgres_test_support.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Picks which store the backend under test runs on.
enum class StoreKind { kSqlite, kPostgres };

// Every case runs on SQLite and on PostgreSQL (skipped when the run has no
// PostgreSQL server).
class OnEachStore : public OpsFixture, public ::testing::WithParamInterface<StoreKind> {
 protected:
  void SetUp() override { startOnStore(); }

  // SQLite needs no setup. PostgreSQL needs a server connection string: without one the test is
  // skipped with the reason, and otherwise a schema is created and its connection string is put
  // into the server config. The schema is kept in schema_ for as long as the fixture lives.
  void startOnStore(const std::function<void(Backend&)>& prepare = {}) {
    if (GetParam() == StoreKind::kSqlite) {
      startBackend({}, prepare);
      return;
    }
    std::string why;
    auto server = store::testing::postgresConninfo(why);
    // GTEST_SKIP only leaves this function, so callers that go on to seed data must check
    // IsSkipped themselves, as Moderation::SetUp does.
    if (!server) GTEST_SKIP() << why;
    schema_ = std::make_unique<store::testing::PostgresSchema>(*server);
    startBackend(
        [&](platform::ServerConfig& config) { config.store_postgres = schema_->conninfo(); },
        prepare);
  }

  std::unique_ptr<store::testing::PostgresSchema> schema_;
};

// With the real account service's sessions instead of the test tokens.
class ModerationWithSessions : public OnEachStore {
 protected:
  void SetUp() override {
    // The prepare step runs on the Backend before it starts. With the caller resolver cleared,
    // tokens must come from signUp or signIn.
    startOnStore([](Backend& backend) { backend.setCallerResolver(nullptr); });
  }

  auth::SignedIn signUp(const std::string& name) {
    return backend_->accounts().signUp(name + "@example.com", "secret1", name, "executor");
  }
  auth::SignedIn administrator(const std::string& name) {
    auto signed_up = signUp(name);
    store::WriteBatch batch;
    // Admin rights are granted by a direct store write, not through any backend operation.
    batch.update(store::DocumentPath::parse("users/" + signed_up.user.uid), {{"isAdmin", true}});
    backend_->store().commit(batch);
    return signed_up;
  }
  // Turns a sign-in into "ok" or the AuthError code, so outcomes can be compared as strings.
  std::string signInCode(const std::string& name) {
    try {
      backend_->accounts().signIn(name + "@example.com", "secret1");
      return "ok";
    } catch (const auth::AuthError& error) {
      return error.code();
    }
  }
  bool sessionLive(const std::string& token) {
    // A token counts as live when the session service still resolves it to a non-empty uid.
    return !backend_->accounts().sessions().caller(token).uid.empty();
  }
};

TEST_P(ModerationWithSessions, ABanEndsSessionsAndListenersAtOnceAndRefusesSignIn) {
  auto ada = administrator("ada");
  auto bo = signUp("bo");
  // A second session, so the test can show that a ban ends every session of the user, not just
  // one.
  auto bo_elsewhere = backend_->accounts().signIn("bo@example.com", "secret1");
  seed("notifications/n1", {{"userId", bo.user.uid}, {"type", "mention"}});

  auto ws = openLive();
  send(*ws, R"({"t":"auth","token":")" + bo.token + R"("})");
  send(*ws, R"({"t":"listen","id":1,"query":{"collection":"notifications","where":[["userId","==",")" +
                bo.user.uid + R"("]]}})");
  // The first snapshot must arrive before the ban, so the next frame can only come from the ban.
  ASSERT_EQ(receive(*ws).find("t")->string(), "snapshot");

  ok("banUser", Value::Map{{"userId", bo.user.uid}}, ada.token);
  // The open listener gets a permission-denied error right after the ban.
  auto frame = receive(*ws);
  EXPECT_EQ(frame.find("t")->string(), "error");
  EXPECT_EQ(frame.find("code")->string(), "permission-denied");
  EXPECT_FALSE(sessionLive(bo.token));
  EXPECT_FALSE(sessionLive(bo_elsewhere.token));
  refused("getActiveAnnouncements", Value::Map{}, bo.token, "permission-denied");
  EXPECT_EQ(signInCode("bo"), "auth/account-suspended");

  auto profile = read("users/" + bo.user.uid);
  EXPECT_TRUE(profile->find("isBanned")->boolean());
  // A ban with no reason stores this default text.
  EXPECT_EQ(profile->find("banReason")->string(), "No reason provided");
  EXPECT_EQ(profile->find("bannedAt")->type(), Value::Type::kTimestamp);

  ok("unbanUser", Value::Map{{"userId", bo.user.uid}}, ada.token);
  EXPECT_EQ(signInCode("bo"), "ok");
  profile = read("users/" + bo.user.uid);
  EXPECT_FALSE(profile->find("isBanned")->boolean());
  // Unbanning sets the reason and date to null rather than removing them, since find still returns
  // a value.
  EXPECT_TRUE(profile->find("banReason")->isNull());
  EXPECT_TRUE(profile->find("bannedAt")->isNull());

  // Refusals leave the administrator's own session alone.
  auto message = refused("banUser", Value::Map{{"userId", ada.user.uid}}, ada.token,
                         "permission-denied");
  EXPECT_EQ(message, "You cannot ban your own account.");
  EXPECT_TRUE(sessionLive(ada.token));
  // A non-administrator may not ban anyone.
  refused("banUser", Value::Map{{"userId", ada.user.uid}}, bo.token, "permission-denied");
}

TEST_P(ModerationWithSessions, DeletingAUserRemovesTheAccountButNotTheIdeasThatNameThem) {
  auto ada = administrator("ada");
  auto zed = signUp("zed");
  // The deleted uid appears as owner, executor, editor, task assignee, message sender,
  // notification recipient and notification actor.
  const auto& uid = zed.user.uid;
  seed("users/cy", {{"displayName", "Cy"}});
  seed("ideas/owned", {{"title", "Zed's"}, {"icUserId", uid}, {"executorIds", Value::List{"cy"}}});
  seed("ideas/joined", {{"title", "Cy's"},
                        {"icUserId", "cy"},
                        {"executorIds", Value::List{uid, "bo"}},
                        {"editorIds", Value::List{uid}}});
  seed("tasks/t1", {{"ideaId", "owned"}, {"assigneeIds", Value::List{uid}}});
  seed("ideas/owned/messages/m1", {{"senderId", uid}, {"text", "hello"}});
  seed("notifications/n1", {{"userId", uid}, {"type", "mention"}});
  seed("notifications/n2", {{"userId", "cy"}, {"actorId", uid}, {"type", "mention"}});

  ok("deleteUser", Value::Map{{"userId", uid}}, ada.token);

  EXPECT_FALSE(read("users/" + uid));
  EXPECT_FALSE(sessionLive(zed.token));
  // After deletion, sign-in fails as bad credentials and the e-mail can sign up again.
  EXPECT_EQ(signInCode("zed"), "auth/invalid-credential");
  EXPECT_NO_THROW(signUp("zed")) << "the address is free again";

  auto owned = read("ideas/owned");
  ASSERT_TRUE(owned) << "the team's idea stays";
  // The owned idea still names the deleted uid as its owner.
  EXPECT_EQ(owned->find("icUserId")->string(), uid);
  auto joined = read("ideas/joined");
  // The uid is taken out of the other idea's executor and editor lists, and the other members
  // stay.
  EXPECT_EQ(*joined->find("executorIds"), Value(Value::List{"bo"}));
  EXPECT_EQ(*joined->find("editorIds"), Value(Value::List{}));
  EXPECT_TRUE(read("tasks/t1"));
  EXPECT_TRUE(read("ideas/owned/messages/m1"));
  // The notification addressed to the user is removed, but the one where the user was only the
  // actor stays.
  EXPECT_FALSE(read("notifications/n1"));
  EXPECT_TRUE(read("notifications/n2"));
}

class Moderation : public OnEachStore {
 protected:
  void SetUp() override {
    OnEachStore::SetUp();
    // Without this return, a skipped PostgreSQL run would try to seed a store that was never
    // started.
    if (IsSkipped()) return;
    seed("users/a1", {{"displayName", "Admin"}, {"isAdmin", true}});
    seed("users/zed", {{"displayName", "Zed"}, {"isAdmin", true}});
    seed("users/bo", {{"displayName", "Bo"}});
  }
};

TEST_P(Moderation, NobodyActsOnThemselfOrTheLastAdministrator) {
  const Value::List everything{"create_ideas", "comment"};
  struct Case {
    std::string_view operation;
    Value::Map extra;
    std::string_view verb;
  };
  const Case cases[] = {{"banUser", {}, "ban"},
                        {"restrictUser", {{"restrictions", everything}}, "restrict"},
                        {"deleteUser", {}, "delete"}};
  // zed is an administrator, and a1's own profile no longer says so: zed is the last one.
  seed("users/a1", {{"displayName", "Admin"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation));
    auto self = c.extra;
    self["userId"] = "a1";
    EXPECT_EQ(refused(c.operation, self, asAdmin("a1"), "permission-denied"),
              "You cannot " + std::string(c.verb) + " your own account.");
    auto last = c.extra;
    last["userId"] = "zed";
    EXPECT_EQ(refused(c.operation, last, asAdmin("a1"), "permission-denied"),
              "You cannot " + std::string(c.verb) + " the last administrator.");
  }
  EXPECT_TRUE(read("users/zed")) << "untouched";
  // zed has no isBanned field, so neither refused ban wrote anything.
  EXPECT_FALSE(read("users/zed")->find("isBanned"));
  // With a1 an administrator again, zed is no longer the last one and can be banned with a stated
  // reason.
  seed("users/a1", {{"displayName", "Admin"}, {"isAdmin", true}});
  ok("banUser", Value::Map{{"userId", "zed"}, {"reason", "Spam"}}, asAdmin("a1"));
  EXPECT_EQ(read("users/zed")->find("banReason")->string(), "Spam");
  // A ban on a user with no document is not-found.
  refused("banUser", Value::Map{{"userId", "nobody"}}, asAdmin("a1"), "not-found");
}

TEST_P(Moderation, ARestrictionRefusesTheCoveredWritesUntilLifted) {
  const Value publish =
      Value::Map{{"idea", Value::Map{{"title", "Mine"}, {"icUserId", "bo"}}}};
  ok("restrictUser",
     Value::Map{{"userId", "bo"}, {"restrictions", Value::List{"create_ideas", "create_ideas"}}},
     asAdmin("a1"));
  auto profile = read("users/bo");
  EXPECT_TRUE(profile->find("isRestricted")->boolean());
  EXPECT_EQ(*profile->find("restrictions"), Value(Value::List{"create_ideas"}));
  EXPECT_EQ(profile->find("restrictedAt")->type(), Value::Type::kTimestamp);
  EXPECT_EQ(refused("publishIdea", publish, as("bo"), "permission-denied"),
            "Your account is restricted from creating ideas.");

  // An empty list, an unknown restriction and a bare string each count as invalid input.
  for (const auto& bad : {Value(Value::List{}), Value(Value::List{"fly"}), Value("comment")}) {
    refused("restrictUser", Value::Map{{"userId", "bo"}, {"restrictions", bad}}, asAdmin("a1"),
            "invalid-argument");
  }
  ok("unrestrictUser", Value::Map{{"userId", "bo"}}, asAdmin("a1"));
  profile = read("users/bo");
  EXPECT_FALSE(profile->find("isRestricted")->boolean());
  // Lifting the restriction leaves an empty list and a null date, not missing fields.
  EXPECT_EQ(*profile->find("restrictions"), Value(Value::List{}));
  EXPECT_TRUE(profile->find("restrictedAt")->isNull());
  ok("publishIdea", publish, as("bo"));
}

TEST_P(Moderation, WarningsAccumulateAndReachTheUser) {
  ok("warnUser", Value::Map{{"userId", "bo"}, {"message", "Be kind"}}, asAdmin("a1"));
  ok("warnUser", Value::Map{{"userId", "bo"}, {"message", "Be kind"}}, asAdmin("a1"));
  auto bo = read("users/bo");
  const auto& warnings = bo->find("warnings")->list();
  // Warnings are appended, never merged.
  ASSERT_EQ(warnings.size(), 2u) << "the same text twice is two warnings";
  EXPECT_EQ(warnings[0].find("message")->string(), "Be kind");
  EXPECT_EQ(warnings[0].find("timestamp")->type(), Value::Type::kTimestamp);
  auto notes = idsWhere("notifications", "userId", "bo");
  ASSERT_FALSE(notes.empty());
  auto note = read("notifications/" + notes[0]);
  EXPECT_EQ(note->find("type")->string(), "account-warning");
  EXPECT_NE(note->find("message")->string().find("Be kind"), std::string::npos);
  // An empty warning message is refused.
  refused("warnUser", Value::Map{{"userId", "bo"}, {"message", ""}}, asAdmin("a1"),
          "invalid-argument");
}

TEST_P(Moderation, BulkArchiveAndDeleteReportEachIdea) {
  seed("ideas/a1", {{"title", "A"}, {"icUserId", "bo"}, {"status", "active"}});
  seed("ideas/a2", {{"title", "B"}, {"icUserId", "bo"}, {"status", "active"}});
  seed("ideas/d1", {{"title", "Draft"}, {"icUserId", "bo"}, {"status", "draft"}});
  seed("tasks/t1", {{"ideaId", "a1"}, {"description", "Card"}});
  seed("ideas/a1/comments/c1", {{"text", "Nice"}});

  // "a1" is listed twice but counts as one success, alongside "a2". The failures are listed as
  // "gone" and then the draft "d1", which stays a draft.
  auto archived = ok("bulkArchiveIdeas",
                     Value::Map{{"ideaIds", Value::List{"a1", "a2", "d1", "gone", "a1"}}},
                     asAdmin("a1"));
  EXPECT_EQ(archived.find("succeeded")->integer(), 2);
  const auto& failed = archived.find("failed")->list();
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].find("ideaId")->string(), "gone");
  EXPECT_EQ(failed[0].find("reason")->string(), "Idea not found.");
  EXPECT_EQ(failed[1].find("ideaId")->string(), "d1");
  EXPECT_EQ(read("ideas/a1")->find("status")->string(), "archived");
  EXPECT_EQ(read("ideas/d1")->find("status")->string(), "draft");

  auto deleted = ok("bulkDeleteIdeas", Value::Map{{"ideaIds", Value::List{"a1", "gone"}}},
                    asAdmin("a1"));
  EXPECT_EQ(deleted.find("succeeded")->integer(), 1);
  EXPECT_EQ(deleted.find("failed")->list().size(), 1u);
  EXPECT_FALSE(read("ideas/a1"));
  // Deleting an idea also removes its tasks and its comments subcollection.
  EXPECT_FALSE(read("tasks/t1"));
  EXPECT_FALSE(read("ideas/a1/comments/c1"));
  EXPECT_TRUE(read("ideas/a2"));

  // More than one group of 500.
  Value::List many;
  // 1,001 unknown ids plus "a2" give 1,002 ids, more than two groups of 500.
  for (int i = 0; i < 1'001; ++i) many.emplace_back("x" + std::to_string(i));
  many.emplace_back("a2");
  auto big = ok("bulkArchiveIdeas", Value::Map{{"ideaIds", many}}, asAdmin("a1"));
  // "a2" was archived earlier and still counts as a success.
  EXPECT_EQ(big.find("succeeded")->integer(), 1);
  EXPECT_EQ(big.find("failed")->list().size(), 1'001u);
}

TEST_P(Moderation, TheRepairStampsOnlyUsersWithoutLastActivity) {
  auto now = store::Timestamp::now();
  auto days_ago = [&](std::int64_t days) {
    // One day is 86,400,000,000 microseconds.
    return store::Timestamp::fromMicros(now.micros() - days * 86'400'000'000LL);
  };
  seed("users/kept", {{"lastActiveAt", days_ago(3)}});
  seed("users/old", {{"createdAt", days_ago(40)}});
  seed("users/recent", {{"createdAt", days_ago(2)}});
  auto result = ok("backfillLastActiveAt", Value::Map{}, asAdmin("a1"));
  // a1, zed and bo have no dates either: stamped now.
  EXPECT_EQ(result.find("updated")->integer(), 5);
  EXPECT_EQ(result.find("errors")->integer(), 0);
  EXPECT_EQ(read("users/kept")->find("lastActiveAt")->timestamp().micros(), days_ago(3).micros());
  // "old" gets its creation time, compared at millisecond precision.
  EXPECT_EQ(read("users/old")->find("lastActiveAt")->timestamp().micros() / 1000,
            days_ago(40).micros() / 1000);
  // Stamped "now", to the millisecond.
  EXPECT_GE(read("users/recent")->find("lastActiveAt")->timestamp().micros(),
            now.micros() / 1000 * 1000);
}

std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
  // Gives each parameter a readable name in the test names.
  return info.param == StoreKind::kSqlite ? "Sqlite" : "Postgres";
}

// The suite prefixes keep each store's cases in its own test run (the
// PostgreSQL cases are the "Postgres*" ones).
INSTANTIATE_TEST_SUITE_P(Sqlite, ModerationWithSessions, ::testing::Values(StoreKind::kSqlite),
                         storeName);
// The same cases run again on PostgreSQL, skipped where no server is configured.
INSTANTIATE_TEST_SUITE_P(Postgres, ModerationWithSessions, ::testing::Values(StoreKind::kPostgres),
                         storeName);
INSTANTIATE_TEST_SUITE_P(Sqlite, Moderation, ::testing::Values(StoreKind::kSqlite), storeName);
INSTANTIATE_TEST_SUITE_P(Postgres, Moderation, ::testing::Values(StoreKind::kPostgres), storeName);

}  // namespace
}  // namespace quillmere::testing
