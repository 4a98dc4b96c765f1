// The profile written at an account's first sign-in, per kind of sign-in.
#include "core/profiles/create_profile.h"

#include <gtest/gtest.h>

#include "core/profiles/generated_avatar.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace quillmere::core {
namespace {

using auth::NewAccount;
using auth::SignInKind;
using store::Value;

// Runs createProfile against a real SQLite store in a temporary directory, with no backend or HTTP
// involved.
class CreateProfileTest : public ::testing::Test {
 protected:
  // Reads users/<uid>. When the document is missing it records a failure and returns an empty map,
  // so that the test goes on to report mismatches instead of dereferencing an empty optional.
  Value::Map profile(std::string_view uid) {
    auto document = store_.get(store::DocumentPath::parse("users/" + std::string(uid)));
    EXPECT_TRUE(document.has_value()) << uid;
    return document ? document->data.map() : Value::Map{};
  }

  // dir_ is declared before store_ because members are built in declaration order. The directory
  // must exist before store_ opens a file inside it.
  quillmere::testing::TempDir dir_;
  store::SqliteStore store_{dir_.path() / "store.db"};
  // initials_base is empty so that the expected avatar addresses, built with base "", match what
  // createProfile writes.
  ProfileSettings settings_{.guest_email_domain = "guests.example.org", .initials_base = ""};
};

TEST_F(CreateProfileTest, WritesTheColumnOfEachKind) {
  struct Case {
    NewAccount account;
    Value::Map expected;  // without the two times
  };
  // Every new profile starts with these fields, whatever the kind of sign-in.
  const Value::Map common{{"xp", 0}, {"level", 1}, {"badges", Value::List{}}};
  // std::map-style insert does not overwrite existing keys, so each case's own fields take
  // priority over the common ones.
  auto with = [&](Value::Map fields) {
    fields.insert(common.begin(), common.end());
    return fields;
  };
  // The "admin" case is written like the empty-role one: the role is dropped. A Google photo is
  // kept as the avatar. A bare Google account gets the fallback name "Google User" and an avatar
  // seeded from the empty e-mail. The guest uid "AbCdEfGh12" gives "Guest-AbCdE", and a
  // lower-cased address under the guest domain.
  const Case cases[] = {
      {{"u-mail", SignInKind::kPassword, "ann@example.org", "Ann", "executor", ""},
       with({{"displayName", "Ann"},
             {"email", "ann@example.org"},
             {"role", "executor"},
             {"avatarUrl", generatedAvatarUrl("ann@example.org", "")}})},
      // No role chosen yet, and never one a person may not pick.
      {{"u-norole", SignInKind::kPassword, "bo@example.org", "Bo", "", ""},
       with({{"displayName", "Bo"},
             {"email", "bo@example.org"},
             {"avatarUrl", generatedAvatarUrl("bo@example.org", "")}})},
      {{"u-admin", SignInKind::kPassword, "cy@example.org", "Cy", "admin", ""},
       with({{"displayName", "Cy"},
             {"email", "cy@example.org"},
             {"avatarUrl", generatedAvatarUrl("cy@example.org", "")}})},
      {{"u-google", SignInKind::kGoogle, "di@example.org", "Di", "", "https://img.example.org/di"},
       with({{"displayName", "Di"},
             {"email", "di@example.org"},
             {"avatarUrl", "https://img.example.org/di"}})},
      {{"u-google-bare", SignInKind::kGoogle, "", "", "", ""},
       with({{"displayName", "Google User"},
             {"email", ""},
             {"avatarUrl", generatedAvatarUrl("", "")}})},
      {{"AbCdEfGh12", SignInKind::kAnonymous, "", "", "", ""},
       with({{"displayName", "Guest-AbCdE"},
             {"email", "guestabcde@guests.example.org"},
             {"isAnonymous", true},
             {"avatarUrl", generatedAvatarUrl("AbCdEfGh12", "")}})},
  };
  // Taken before any write, so each createdAt must be at or after it.
  auto before = store::Timestamp::now();
  for (const auto& [account, expected] : cases) {
    createProfile(store_, account, settings_);
    auto written = profile(account.uid);
    ASSERT_EQ(written["createdAt"].type(), Value::Type::kTimestamp) << account.uid;
    EXPECT_GE(written["createdAt"].timestamp(), before);
    // At creation both times must be the very same value.
    EXPECT_EQ(written["lastActiveAt"], written["createdAt"]);
    // Once the two times are checked and removed, the rest of the document can be compared as one
    // whole map.
    written.erase("createdAt");
    written.erase("lastActiveAt");
    EXPECT_EQ(Value(written), Value(expected)) << account.uid;
  }
}

// A second createProfile for the same uid, with a different kind, name and role, must not touch
// the first profile.
TEST_F(CreateProfileTest, LeavesAnExistingProfileAlone) {
  createProfile(store_, {"u1", SignInKind::kPassword, "a@example.org", "First", "ic", ""},
                settings_);
  createProfile(store_, {"u1", SignInKind::kGoogle, "b@example.org", "Second", "", ""}, settings_);
  EXPECT_EQ(profile("u1")["displayName"], Value("First"));
  EXPECT_EQ(profile("u1")["role"], Value("ic"));
}

// guestDisplayName keeps at most five characters of the id, and "xy" is kept whole. guestEmail
// lower-cases the display name and drops its hyphen: "Guest-AbCdE" becomes "guestabcde".
TEST(GuestNames, FromTheAccountId) {
  EXPECT_EQ(guestDisplayName("AbCdEfGh"), "Guest-AbCdE");
  EXPECT_EQ(guestEmail("Guest-AbCdE", "guests.example.org"), "guestabcde@guests.example.org");
  EXPECT_EQ(guestDisplayName("xy"), "Guest-xy");
}

}  // namespace
}  // namespace quillmere::core
