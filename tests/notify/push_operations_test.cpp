// Storing and removing a device's subscription, the key it subscribes with,
// and the person's switch, through the real backend.
#include <gtest/gtest.h>

#include "notify/push_queue.h"
#include "notify/push_subscription.h"
#include "notify/web_push_crypto.h"
#include "ops_fixture.h"
#include "platform/auth/secrets.h"
#include "platform/store/value_json.h"

namespace quillmere::testing {
namespace {

using store::Value;

// These are a base64url public key and auth secret that savePushSubscription accepts as well
// formed. The refused cases below are built by changing one of them.
const std::string kP256dh =
    "BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4";
const std::string kAuth = "BTBZMqHH6r4Tts7J_aSIgg";

// Builds the subscription record with endpoint, a null expirationTime and the two keys, which is
// the shape savePushSubscription takes.
Value subscription(std::string endpoint, std::string p256dh = kP256dh, std::string auth = kAuth) {
  return Value::Map{{"endpoint", std::move(endpoint)},
                    {"expirationTime", Value()},
                    {"keys", Value::Map{{"p256dh", std::move(p256dh)}, {"auth", std::move(auth)}}}};
}

// Wraps a subscription in the argument record that savePushSubscription expects, naming whose
// profile it is for.
Value save(std::string_view uid, Value sub) {
  return Value::Map{{"userId", std::string(uid)}, {"subscription", std::move(sub)}};
}

class PushOperations : public OpsFixture {
 protected:
  void SetUp() override {
    // The backend starts with push turned on, and two profiles are seeded without tokens.
    startBackend([](platform::ServerConfig& config) { config.push.enabled = true; });
    seed("users/ann", Value::Map{{"displayName", "ann"}});
    seed("users/bob", Value::Map{{"displayName", "bob"}});
  }
  std::string tokenOf(std::string_view uid) {
    auto profile = read("users/" + std::string(uid));
    const auto* token = profile->find("fcmToken");
    // An empty string means the profile has no fcmToken, that is, no stored subscription.
    return token ? token->string() : "";
  }
  std::size_t queuedFor(std::string_view uid) {
    // Counts the queued push-notifications documents whose userId is the given person.
    return idsWhere("push-notifications", "userId", std::string(uid)).size();
  }
};

TEST_F(PushOperations, ASavedSubscriptionBecomesTheProfilesToken) {
  auto before = ok("getPushSettings", Value::Map{{"userId", "ann"}}, as("ann"));
  // Before any save, getPushSettings already returns the public key to subscribe with, reports no
  // subscription, and reports notifications as enabled.
  auto key = auth::base64UrlDecode(before.find("publicKey")->string());
  EXPECT_EQ(key.size(), notify::kPushPublicKeyBytes);
  EXPECT_FALSE(before.find("subscribed")->boolean());
  EXPECT_TRUE(before.find("enabled")->boolean());

  ok("savePushSubscription", save("ann", subscription("https://push.example.org/s/1")), as("ann"));
  // The stored token decodes back to the saved endpoint and to key bytes that encode to the same
  // base64url text.
  auto stored = notify::subscriptionFromToken(tokenOf("ann"), false);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->endpoint, "https://push.example.org/s/1");
  EXPECT_EQ(auth::base64UrlEncode(stored->p256dh), kP256dh);
  EXPECT_TRUE(ok("getPushSettings", Value::Map{{"userId", "ann"}}, as("ann"))
                  .find("subscribed")
                  ->boolean());

  // Nobody else's profile, and nobody reads the token.
  refused("savePushSubscription", save("bob", subscription("https://push.example.org/s/2")),
          as("ann"), "permission-denied");
  // The refused save for bob, made as ann, leaves bob's profile without a token.
  EXPECT_EQ(tokenOf("bob"), "");
}

TEST_F(PushOperations, OnlyAWellFormedSubscriptionIsAccepted) {
  auto off_curve = auth::base64UrlDecode(kP256dh);
  // Flipping one bit of byte 64 keeps the decoded key's length while changing its value, for the
  // off-curve case.
  off_curve[64] = static_cast<char>(off_curve[64] ^ 1);
  struct Case {
    const char* name;
    Value subscription;
  };
  const Case cases[] = {
      {"plain http", subscription("http://push.example.org/s")},
      {"loopback http while not allowed", subscription("http://127.0.0.1:9/s")},
      {"script address", subscription("javascript:alert(1)")},
      {"credentials in the address", subscription("https://a:b@push.example.org/s")},
      {"space in the address", subscription("https://push.example.org/s t")},
      {"address too long", subscription("https://push.example.org/" + std::string(2100, 'a'))},
      {"key too short", subscription("https://push.example.org/s", kP256dh.substr(0, 40))},
      {"key off the curve",
       subscription("https://push.example.org/s", auth::base64UrlEncode(off_curve))},
      {"auth secret too short", subscription("https://push.example.org/s", kP256dh, "AAAA")},
      {"not base64url",
       subscription("https://push.example.org/s", kP256dh, "!!!!!!!!!!!!!!!!!!!!!!")},
      {"no keys", Value::Map{{"endpoint", "https://push.example.org/s"}}},
      {"unknown field", Value::Map{{"endpoint", "https://push.example.org/s"}, {"extra", 1}}},
      {"not a record", Value("https://push.example.org/s")},
  };
  // Each refusal must leave ann's token empty, which shows no part of an invalid subscription was
  // stored.
  for (const auto& c : cases) {
    refused("savePushSubscription", save("ann", c.subscription), as("ann"), "invalid-argument");
    EXPECT_EQ(tokenOf("ann"), "") << c.name;
  }
}

TEST_F(PushOperations, RemovingLeavesAnotherDevicesNewerSubscription) {
  ok("savePushSubscription", save("ann", subscription("https://push.example.org/s/laptop")),
     as("ann"));
  // Signing out on a phone whose subscription was replaced since.
  ok("removePushSubscription",
     Value::Map{{"userId", "ann"}, {"endpoint", "https://push.example.org/s/phone"}}, as("ann"));
  // Removing with an endpoint that no longer matches the stored one leaves the stored token. Only
  // the matching endpoint clears it, and bob cannot remove ann's.
  EXPECT_NE(tokenOf("ann"), "");
  ok("removePushSubscription",
     Value::Map{{"userId", "ann"}, {"endpoint", "https://push.example.org/s/laptop"}}, as("ann"));
  EXPECT_EQ(tokenOf("ann"), "");
  refused("removePushSubscription", Value::Map{{"userId", "ann"}}, as("bob"), "permission-denied");
}

TEST_F(PushOperations, TurnedOffNothingIsQueued) {
  // Nothing listens there: the delivery that follows fails at once, offline.
  ok("savePushSubscription", save("ann", subscription("https://127.0.0.1:1/s/1")), as("ann"));
  // The mentions below are queued directly on the backend's store, as the operations would queue
  // them.
  auto& store = backend_->store();
  ok("setSystemNotifications", Value::Map{{"userId", "ann"}, {"enabled", false}}, as("ann"));
  EXPECT_FALSE(
      ok("getPushSettings", Value::Map{{"userId", "ann"}}, as("ann")).find("enabled")->boolean());
  // With the switch off, queueing for ann adds nothing to push-notifications.
  notify::queuePushNotification(store, "ann", "mention", "/idea/i1", "", {});
  EXPECT_EQ(queuedFor("ann"), 0u);

  ok("setSystemNotifications", Value::Map{{"userId", "ann"}, {"enabled", true}}, as("ann"));
  notify::queuePushNotification(store, "ann", "mention", "/idea/i1", "", {});
  EXPECT_EQ(queuedFor("ann"), 1u);
  // The enabled field must be a boolean, so the string "no" is refused.
  refused("setSystemNotifications", Value::Map{{"userId", "ann"}, {"enabled", "no"}}, as("ann"),
          "invalid-argument");
}

}  // namespace
}  // namespace quillmere::testing
