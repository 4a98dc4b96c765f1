// The backend writes the profile when an account first signs in.
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "core/profiles/generated_avatar.h"
#include "platform/store/value_json.h"

namespace quillmere::testing {
namespace {

using store::Value;

// The backend is started with a hook that sets the guest e-mail domain. The guest profile's
// address below must end in that domain.
class FirstSignInTest : public BackendFixture {
 protected:
  // The account service signs up and in for real; its profile hook is ours.
  void SetUp() override {
    startBackend([](platform::ServerConfig& config) {
      config.auth.guest_email_domain = "guests.example.org";
    });
  }
  // Takes the uid from the answer's user.uid and reads users/<uid> straight from the backend's
  // store. A missing uid or profile records a failure and returns an empty Value.
  Value profileOf(const Value& answer) {
    const auto* uid = answer.find(std::vector<std::string>{"user", "uid"});
    EXPECT_NE(uid, nullptr) << answer;
    if (!uid) return {};
    auto profile = backend_->store().get(store::DocumentPath::parse("users/" + uid->string()));
    EXPECT_TRUE(profile.has_value());
    return profile ? profile->data : Value{};
  }
};

// The role "ic" given at sign-up is kept, and the avatar is generated from the e-mail with an
// empty base.
TEST_F(FirstSignInTest, SignUpAndGuestSignInWriteTheProfile) {
  auto signed_up = store::decodeJson(
      post(
          "/v1/auth/signUp",
          R"({"email":"ann@example.org","password":"secret-enough","displayName":"Ann","role":"ic"})")
          .body());
  auto profile = profileOf(signed_up);
  EXPECT_EQ(*profile.find("displayName"), Value("Ann"));
  EXPECT_EQ(*profile.find("role"), Value("ic"));
  EXPECT_EQ(*profile.find("avatarUrl"), Value(core::generatedAvatarUrl("ann@example.org", "")));

  // An anonymous sign-in needs no fields, so the body is an empty JSON object.
  auto guest = store::decodeJson(post("/v1/auth/signInAnonymously", "{}").body());
  auto guest_profile = profileOf(guest);
  EXPECT_EQ(*guest_profile.find("isAnonymous"), Value(true));
  const auto& name = guest_profile.find("displayName")->string();
  EXPECT_TRUE(name.starts_with("Guest-")) << name;
  EXPECT_TRUE(guest_profile.find("email")->string().ends_with("@guests.example.org"));
}

}  // namespace
}  // namespace quillmere::testing
