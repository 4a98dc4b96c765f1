// updateCurrentUser, setRole and updateLastActiveAt over the API, against a
// whole backend: the editable-field whitelist, the weekly name-change limit,
// and that a caller only ever reaches their own profile.
#include "core/profiles/profile_operations.h"

#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "core/ops_support/iso_time.h"
#include "core/profiles/generated_avatar.h"
#include "platform/store/value_json.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Runs the profile operations over HTTP against a whole backend. Profiles are seeded straight into
// the store, and tokens of the form "token-of-<uid>" stand for signed-in callers.
class ProfileOperationsTest : public BackendFixture {
 protected:
  void SetUp() override { startBackend(); }

  // Writes the profile through a one-write batch committed directly to the store, bypassing the
  // API and its checks.
  void putProfile(std::string_view uid, Value::Map fields) {
    store::WriteBatch batch;
    batch.set(path(uid), std::move(fields));
    backend_->store().commit(batch);
  }
  static store::DocumentPath path(std::string_view uid) {
    return store::DocumentPath::parse("users/" + std::string(uid));
  }
  // Only used for uids the test has already written, since the result of get() is dereferenced
  // unchecked.
  Value profile(std::string_view uid) { return backend_->store().get(path(uid))->data; }

  // {"result": ...} or {"error": {"code", "message"}}, decoded.
  Value call(std::string_view operation, std::string data, std::string_view token) {
    // For example, data "{}" is sent as {"data":{}} to /v1/call/updateLastActiveAt. The tests pass
    // an empty token for an unsigned call.
    auto response = post("/v1/call/" + std::string(operation), R"({"data":)" + data + "}", token);
    return store::decodeJson(response.body());
  }
  // Returns "" when the answer has no error, so comparing a successful answer against an expected
  // code fails visibly. errorMessage below works the same way.
  static std::string errorCode(const Value& answer) {
    const auto* code = answer.find(std::vector<std::string>{"error", "code"});
    return code ? code->string() : "";
  }
  static std::string errorMessage(const Value& answer) {
    const auto* message = answer.find(std::vector<std::string>{"error", "message"});
    return message ? message->string() : "";
  }
};

TEST_F(ProfileOperationsTest, RefusesFieldsOutsideTheWhitelistAndWritesNothing) {
  // xp is seeded so that an attempt to raise it would show up as a change against the snapshot
  // taken next.
  putProfile("ann", {{"displayName", "Ann"}, {"xp", 10}});
  const auto before = profile("ann");
  struct Case {
    const char* data;
    const char* field;  // named in the message
  };
  // Each case pairs refused data with the field its message must name. The cases cover
  // server-owned fields, an unknown field, wrong types, values outside the allowed sets,
  // availability 41 and 7.5, and script addresses, including one with a leading blank and mixed
  // case.
  const Case cases[] = {
      {R"({"xp":500})", "xp"},
      {R"({"level":9})", "level"},
      {R"({"badges":["VISIONARY"]})", "badges"},
      {R"({"isAdmin":true})", "isAdmin"},
      {R"({"role":"admin"})", "role"},
      {R"({"email":"x@example.org"})", "email"},
      {R"({"isBanned":false})", "isBanned"},
      {R"({"restrictions":[]})", "restrictions"},
      {R"({"fcmToken":"t"})", "fcmToken"},
      {R"({"profileUpdateTimestamps":[]})", "profileUpdateTimestamps"},
      {R"({"somethingElse":1})", "somethingElse"},
      // An allowed field next to a forbidden one: nothing at all is written.
      {R"({"bio":"hello","xp":1})", "xp"},
      {R"({"displayName":5})", "displayName"},
      // The server builds the search keywords itself.
      {R"({"keywords":["ann"]})", "keywords"},
      {R"({"domains":["Astrology"]})", "domains"},
      {R"({"commitment":"Sometimes"})", "commitment"},
      {R"({"availability":41})", "availability"},
      {R"({"availability":7.5})", "availability"},
      {R"({"hasCompletedExecutorOnboarding":"yes"})", "hasCompletedExecutorOnboarding"},
      {R"j({"portfolioUrl":"javascript:alert(1)"})j", "portfolioUrl"},
      {R"j({"avatarUrl":" JavaScript:alert(1)"})j", "avatarUrl"},
  };
  // Over-long values are built at run time: a 101-character name, a 2001-character bio, and 51
  // domains, each of which must be refused.
  const std::string long_name = R"({"displayName":")" + std::string(101, 'n') + R"("})";
  const std::string long_bio = R"({"bio":")" + std::string(2001, 'b') + R"("})";
  std::string many = R"({"domains":[)";
  // Writes a comma before every entry but the first, giving ["Tech","Tech",...] with 51 entries.
  for (int i = 0; i < 51; ++i) many += std::string(i ? "," : "") + R"("Tech")";
  many += "]}";
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& [data, field] : cases) all.emplace_back(data, field);
  all.emplace_back(long_name, "displayName");
  all.emplace_back(long_bio, "bio");
  all.emplace_back(many, "domains");
  // Every refusal must be invalid-argument. The offending field must appear in double quotes in
  // the message; for {"bio":"hello","xp":1}, that is "xp".
  for (const auto& [data, field] : all) {
    auto answer = call("updateCurrentUser", data, "token-of-ann");
    EXPECT_EQ(errorCode(answer), "invalid-argument") << data;
    EXPECT_NE(errorMessage(answer).find("\"" + field + "\""), std::string::npos)
        << errorMessage(answer);
  }
  // After every refusal the profile is identical to the snapshot. Not even the allowed bio of the
  // mixed case was written.
  EXPECT_EQ(profile("ann"), before);
}

TEST_F(ProfileOperationsTest, WritesTheEditableFieldsAndReturnsThem) {
  putProfile("ann", {{"displayName", "Ann"}});
  auto answer =
      call("updateCurrentUser",
           R"({"bio":"Builder","domains":["Tech","Legal"],"commitment":"Flexible",)"
           R"("availability":20,"executorType":"Specialist",)"
           R"("hasCompletedExecutorOnboarding":true,"portfolioUrl":"https://ann.example.org",)"
           R"("avatarUrl":"/8.x/avataaars/svg?seed=Artist"})",
           "token-of-ann");
  const auto* result = answer.find("result");
  ASSERT_NE(result, nullptr) << answer;
  auto stored = profile("ann");
  // Every field the answer returns equals what is stored, so the result reports exactly what was
  // written.
  for (const auto& [name, value] : result->map()) EXPECT_EQ(*stored.find(name), value) << name;
  // Domains keep the order they were given in, and the keywords follow it. Next come the name,
  // then each domain's prefixes from three letters up: "Legal" gives leg, lega, legal, while "Ann"
  // gives only "ann".
  EXPECT_EQ(*stored.find("domains"), (Value::List{"Tech", "Legal"}));
  // New domains rebuild the search keywords from the stored name and the domains.
  EXPECT_EQ(*stored.find("keywords"), (Value::List{"ann", "tec", "tech", "leg", "lega", "legal"}));
  // lastProfileUpdate is stamped on every write that changes something, and it is returned as a
  // string.
  EXPECT_TRUE(result->find("lastProfileUpdate")->isString());
  EXPECT_EQ(result->find("profileUpdateTimestamps"), nullptr);  // no name change

  // Nothing to write: no write at all, not even lastProfileUpdate.
  putProfile("bo", {{"displayName", "Bo"}});
  // With no fields, the answer is an empty result map.
  EXPECT_EQ(*call("updateCurrentUser", "{}", "token-of-bo").find("result"), Value(Value::Map{}));
  // The stored document still holds nothing but displayName.
  EXPECT_EQ(profile("bo"), Value(Value::Map{{"displayName", "Bo"}}));
}

TEST_F(ProfileOperationsTest, KeywordsFollowTheNamesAndDomainsOnly) {
  putProfile("ann", {{"displayName", "Ann"}, {"domains", Value::List{"Tech"}}});
  // A new username rebuilds the keywords: "ann" from the display name, then "ada" and lov through
  // lovelace from the username's words, then the stored domain Tech.
  call("updateCurrentUser", R"({"username":"Ada Lovelace"})", "token-of-ann");
  const Value::List named{"ann",    "ada",     "lov",      "love", "lovel",
                          "lovela", "lovelac", "lovelace", "tec",  "tech"};
  EXPECT_EQ(*profile("ann").find("keywords"), Value(named));
  // Writing a bio leaves the keywords exactly as they were.
  call("updateCurrentUser", R"({"bio":"Writes about engines"})", "token-of-ann");
  EXPECT_EQ(*profile("ann").find("keywords"), Value(named));
}

TEST_F(ProfileOperationsTest, FiveNameChangesAWeek) {
  putProfile("ann", {{"displayName", "Ann"}, {"username", "ann"}});
  for (int i = 1; i <= 5; ++i) {
    // Odd i changes displayName and even i changes username, so both fields count toward the same
    // weekly limit. The values run from name1 to name5.
    auto field = i % 2 ? "displayName" : "username";
    auto answer = call("updateCurrentUser",
                       R"({")" + std::string(field) + R"(":"name)" + std::to_string(i) + R"("})",
                       "token-of-ann");
    ASSERT_NE(answer.find("result"), nullptr) << i << ": " << answer;
  }
  // Each accepted name change adds one entry, so five changes leave five.
  EXPECT_EQ(profile("ann").find("profileUpdateTimestamps")->list().size(), 5u);

  // The sixth change within the week is refused with the shared limit message, and displayName
  // stays name5.
  auto sixth = call("updateCurrentUser", R"({"displayName":"Sixth"})", "token-of-ann");
  EXPECT_EQ(errorMessage(sixth), core::kNameChangeLimitMessage);
  EXPECT_EQ(*profile("ann").find("displayName"), Value("name5"));

  // Other fields, and a name set to what it already is, are never counted.
  EXPECT_NE(call("updateCurrentUser", R"({"bio":"still here"})", "token-of-ann").find("result"),
            nullptr);
  // name5 is the current displayName and name4 the current username (written when i was 4). A
  // write that keeps both is accepted and not counted.
  EXPECT_NE(
      call("updateCurrentUser", R"({"displayName":"name5","username":"name4"})", "token-of-ann")
          .find("result"),
      nullptr);
  auto after = profile("ann");
  // The count is still five after both of those writes, while the bio was written.
  EXPECT_EQ(after.find("profileUpdateTimestamps")->list().size(), 5u);
  EXPECT_EQ(*after.find("bio"), Value("still here"));
}

TEST_F(ProfileOperationsTest, ChangesOlderThanAWeekDoNotCountAndStayListed) {
  auto old = core::ops_support::isoText(
      store::Timestamp{store::Timestamp::now().seconds - 8 * 24 * 3600, 0});
  // Five old entries and one unparseable entry make six, none of which falls within the week, so
  // the rename is allowed.
  Value::List history(5, Value(old));
  history.emplace_back("not a date");
  putProfile("ann", {{"displayName", "Ann"}, {"profileUpdateTimestamps", history}});
  auto answer = call("updateCurrentUser", R"({"displayName":"Annie"})", "token-of-ann");
  ASSERT_NE(answer.find("result"), nullptr) << answer;
  // The six old entries are kept, not pruned, and the new change is appended, giving 7.
  EXPECT_EQ(profile("ann").find("profileUpdateTimestamps")->list().size(), 7u);
}

TEST_F(ProfileOperationsTest, OnlyTheCallersOwnProfile) {
  putProfile("ann", {{"displayName", "Ann"}});
  putProfile("bo", {{"displayName", "Bo"}, {"isBanned", true}});
  const auto ann_before = profile("ann");

  // There is no way to name another profile: an id in the data is refused.
  EXPECT_EQ(errorCode(call("updateCurrentUser", R"({"uid":"ann","bio":"x"})", "token-of-bo")),
            "invalid-argument");
  // An empty token is refused with permission-denied by all three operations.
  EXPECT_EQ(errorCode(call("updateCurrentUser", R"({"bio":"x"})", "")), "permission-denied");
  EXPECT_EQ(errorCode(call("setRole", R"({"role":"ic"})", "")), "permission-denied");
  EXPECT_EQ(errorCode(call("updateLastActiveAt", "{}", "")), "permission-denied");
  // A banned account changes nothing, not even its own profile.
  EXPECT_EQ(errorCode(call("updateCurrentUser", R"({"bio":"x"})", "token-of-bo")),
            "permission-denied");
  // A banned account is refused setRole as well as updateCurrentUser.
  EXPECT_EQ(errorCode(call("setRole", R"({"role":"ic"})", "token-of-bo")), "permission-denied");
  // No profile yet.
  EXPECT_EQ(errorCode(call("updateCurrentUser", R"({"bio":"x"})", "token-of-cy")), "not-found");

  // None of the refused calls wrote anything: ann is unchanged and bo has no bio.
  EXPECT_EQ(profile("ann"), ann_before);
  EXPECT_EQ(profile("bo").find("bio"), nullptr);
}

// Choosing a role replaces an outside photo with the avatar generated from the profile's e-mail.
TEST_F(ProfileOperationsTest, SetRoleRegeneratesTheAvatarFromTheEmail) {
  putProfile("di", {{"displayName", "Di"},
                    {"email", "di@example.org"},
                    {"avatarUrl", "https://img.example.org/di.jpg"}});
  auto answer = call("setRole", R"({"role":"executor"})", "token-of-di");
  auto expected_avatar = core::generatedAvatarUrl("di@example.org", "");
  EXPECT_EQ(*answer.find("result"),
            Value(Value::Map{{"role", "executor"}, {"avatarUrl", expected_avatar}}));
  auto stored = profile("di");
  EXPECT_EQ(*stored.find("role"), Value("executor"));
  EXPECT_EQ(*stored.find("avatarUrl"), Value(expected_avatar));
  EXPECT_TRUE(stored.find("lastProfileUpdate")->isString());

  // "admin", "guest", an empty role and a missing role are all refused, and the role stored
  // earlier stays "executor".
  for (const char* data : {R"({"role":"admin"})", R"({"role":"guest"})", R"({"role":""})", "{}"}) {
    EXPECT_EQ(errorCode(call("setRole", data, "token-of-di")), "invalid-argument") << data;
  }
  EXPECT_EQ(*profile("di").find("role"), Value("executor"));
}

TEST_F(ProfileOperationsTest, UpdateLastActiveAtStampsNow) {
  putProfile("ann", {{"displayName", "Ann"}});
  auto before = store::Timestamp::now();
  EXPECT_EQ(*call("updateLastActiveAt", "{}", "token-of-ann").find("result"), Value(Value::Map{}));
  auto stored = profile("ann");  // kept: find() points into it
  const auto* stamped = stored.find("lastActiveAt");
  ASSERT_NE(stamped, nullptr);
  // Unlike lastProfileUpdate, lastActiveAt is stored as a timestamp, and it is no earlier than the
  // moment before the call.
  EXPECT_GE(stamped->timestamp(), before);
}

}  // namespace
}  // namespace quillmere::testing
