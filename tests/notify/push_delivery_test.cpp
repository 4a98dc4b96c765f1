// Delivery of queued push requests to a push service on loopback: what the
// service receives, and how each of its answers ends the request.
#include "notify/push_delivery.h"

#include <gtest/gtest.h>

#include "loopback_push_service.h"
#include "notify/push_queue.h"
#include "notify/push_subscription.h"
#include "notify/vapid.h"
#include "platform/auth/secrets.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/value_json.h"
#include "temp_dir.h"

namespace quillmere::notify {
namespace {

using store::Value;
using testing::LoopbackPushService;

// A browser's side of a subscription: its key pair and auth secret.
struct Device {
  // Each Device makes a fresh key pair, while the auth secret is a fixed 16-character string.
  PushKey key = PushKey::generate();
  std::string auth = std::string("0123456789abcdef");

  // Packs the endpoint, the device's public key bytes and its auth secret into the token string
  // that profiles keep under fcmToken.
  std::string token(const std::string& endpoint) const {
    return PushSubscription{endpoint, key.publicBytes(), auth}.toToken();
  }
};

class PushDeliveryTest : public ::testing::Test {
 protected:
  // dir_ is declared before store_, so the directory exists when the database file is opened and
  // outlives the store.
  PushDeliveryTest() : store_(dir_.path() / "quillmere.db") {}

  // A zero first_retry makes each retry due at once, so drain can run every attempt within one
  // test. Loopback endpoints must be allowed because LoopbackPushService listens on 127.0.0.1.
  PushDelivery delivery(unsigned max_attempts = 3) {
    PushDeliverySettings settings{.subject = "mailto:ops@example.org",
                                  .max_attempts = max_attempts,
                                  .first_retry = std::chrono::milliseconds(0),
                                  .request_timeout = std::chrono::milliseconds(5000),
                                  .allow_loopback_endpoints = true};
    return PushDelivery(store_, vapid_, settings, "this-server");
  }

  void person(const std::string& uid, const std::string& token) {
    store::WriteBatch batch;
    batch.set(store::DocumentPath::parse("users/" + uid),
              Value::Map{{"displayName", uid}, {"fcmToken", token}});
    store_.commit(batch);
  }

  // A mention queued the way the operations queue it; returns its id.
  std::string mention(const std::string& uid) {
    // The request is found afterwards by its userId. Each test uses fresh uids, so the last match
    // is the one just queued; an empty id comes back only after a recorded failure.
    queuePushNotification(store_, uid, "mention", "/idea/i1", "ann mentioned you",
                          Value::Map{{"ideaId", "i1"}, {"actorName", "ann"}});
    auto queued =
        store_.query(store::Query{store::CollectionPath::parse("push-notifications")}.where(
            "userId", store::FilterOp::kEqual, uid));
    EXPECT_FALSE(queued.empty());
    return queued.empty() ? "" : std::string(queued.back().id());
  }

  Value request(const std::string& id) {
    return store_.get(store::DocumentPath::parse("push-notifications/" + id))->data;
  }
  // Returns an empty string when the profile has no fcmToken, so an empty result means the
  // subscription was removed.
  std::string tokenOf(const std::string& uid) {
    auto profile = store_.get(store::DocumentPath::parse("users/" + uid));
    const auto* token = profile->data.find("fcmToken");
    return token ? token->string() : "";
  }

  // Delivers until nothing is due (retries are due at once here).
  static void drain(PushDelivery& delivery) {
    // The loop body is empty because deliverDue does the work. It stops after the first pass that
    // delivers nothing, or after 10 passes. A request answered 500 with max_attempts 3 takes three
    // passes before it ends.
    for (int pass = 0; pass < 10 && delivery.deliverDue() > 0; ++pass) {
    }
  }

  testing::TempDir dir_;
  store::SqliteStore store_;
  PushKey vapid_ = PushKey::generate();
};

TEST_F(PushDeliveryTest, TheServiceReceivesOneEncryptedSignedMessageTheDeviceCanRead) {
  LoopbackPushService service;
  Device device;
  person("u1", device.token(service.url("/s/u1")));
  auto id = mention("u1");
  auto worker = delivery();

  EXPECT_EQ(worker.deliverDue(), 1u);
  // The first pass delivers the one due request. The second finds nothing, because the request is
  // now marked sent.
  EXPECT_EQ(worker.deliverDue(), 0u);  // sent once, never again
  EXPECT_EQ(request(id).find("status")->string(), "sent");

  auto received = service.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].path, "/s/u1");
  EXPECT_EQ(received[0].content_encoding, "aes128gcm");
  EXPECT_FALSE(received[0].ttl.empty());

  // Only the device's private key and auth secret can decrypt the body, which shows the message
  // was encrypted for this subscription.
  auto message = store::decodeJson(decryptPushMessage(received[0].body, device.key, device.auth));
  const auto* notification = message.find("notification");
  ASSERT_TRUE(notification);
  EXPECT_EQ(notification->find("title")->string(), "💬 You Were Mentioned");
  EXPECT_EQ(notification->find("body")->string(), "Someone mentioned you");
  EXPECT_EQ(notification->find("tag")->string(), "mention");
  const auto* data = message.find("data");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->find("link")->string(), "/idea/i1");
  EXPECT_EQ(data->find("ideaId")->string(), "i1");

  // The token names this server's key and the service's origin, and verifies.
  const auto& authorization = received[0].authorization;
  // The header has the form "vapid t=<token>, k=<key>". substr(8, k - 8) strips the 8 characters
  // of "vapid t=", and the claims are the part between the token's first and last dots.
  auto k = authorization.find(", k=");
  ASSERT_TRUE(authorization.starts_with("vapid t=") && k != std::string::npos);
  EXPECT_EQ(authorization.substr(k + 4), worker.publicKey());
  auto token = authorization.substr(8, k - 8);
  auto last_dot = token.rfind('.');
  auto claims = store::decodeJson(
      auth::base64UrlDecode(token.substr(token.find('.') + 1, last_dot - token.find('.') - 1)));
  EXPECT_EQ(claims.find("aud")->string(), *urlOrigin(service.url("/")));
  // The key is rebuilt from the public bytes alone, so verification cannot depend on the private
  // half.
  EXPECT_TRUE(verifyEs256(PushKey::fromPublicBytes(vapid_.publicBytes()), token.substr(0, last_dot),
                          auth::base64UrlDecode(token.substr(last_dot + 1))));
}

TEST_F(PushDeliveryTest, EachAnswerEndsTheRequestItsOwnWay) {
  struct Case {
    const char* name;
    std::function<int(const std::string&, int)> answers;
    const char* status;
    int posts;           // how often the service was asked
    const char* reason;  // part of failureReason ("" when sent)
    bool token_kept;
  };
  const Case cases[] = {
      {"accepted", [](auto&, int) { return 201; }, "sent", 1, "", true},
      {"gone", [](auto&, int) { return 410; }, "failed", 1, "410", false},
      {"not found", [](auto&, int) { return 404; }, "failed", 1, "404", false},
      {"server errors until the limit", [](auto&, int) { return 500; }, "failed", 3,
       "gave up after 3 attempts", true},
      {"too many requests until the limit", [](auto&, int) { return 429; }, "failed", 3, "429",
       true},
      {"one server error, then accepted", [](auto&, int n) { return n == 1 ? 503 : 201; }, "sent",
       2, "", true},
      {"refused outright", [](auto&, int) { return 403; }, "failed", 1, "403", true},
  };
  // n gives each case its own uid and endpoint path, so counts and tokens from earlier cases never
  // mix.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own service with its own script. In "one server error, then accepted",
    // attempt 1 gets 503 and attempt 2 gets 201, so two posts end in sent.
    LoopbackPushService service(c.answers);
    Device device;
    auto uid = "u" + std::to_string(++n);
    auto token = device.token(service.url("/s/" + uid));
    person(uid, token);
    auto id = mention(uid);
    auto worker = delivery(3);
    drain(worker);
    auto ended = request(id);
    EXPECT_EQ(ended.find("status")->string(), c.status);
    EXPECT_EQ(service.counts()["/s/" + uid], c.posts);
    if (std::string_view(c.reason).empty()) {
      EXPECT_FALSE(ended.find("failureReason"));
    } else {
      ASSERT_TRUE(ended.find("failureReason"));
      EXPECT_NE(ended.find("failureReason")->string().find(c.reason), std::string::npos)
          << ended.find("failureReason")->string();
    }
    // token_kept compares the profile's current token with the one saved for this case. So 410 and
    // 404 must clear it, while 403, 429 and 500 must leave it alone.
    EXPECT_EQ(tokenOf(uid) == token, c.token_kept);
  }
}

// The profile's token is replaced after the mention is queued. The 410 for the old endpoint must
// therefore not clear the newer token.
TEST_F(PushDeliveryTest, AGoneSubscriptionLeavesANewerOneInPlace) {
  LoopbackPushService service([](auto&, int) { return 410; });
  Device old_device, new_device;
  person("u1", old_device.token(service.url("/s/old")));
  mention("u1");
  auto newer = new_device.token(service.url("/s/new"));
  store::WriteBatch batch;
  batch.update(store::DocumentPath::parse("users/u1"), {store::FieldUpdate("fcmToken", newer)});
  store_.commit(batch);
  auto worker = delivery();
  drain(worker);
  EXPECT_EQ(tokenOf("u1"), newer);
}

// Three people share one run: one reachable, one pointed at port 1 where nothing listens, and one
// whose token does not parse as a subscription. Only the reachable one may be posted to, and
// exactly once.
TEST_F(PushDeliveryTest, AnUnreachableServiceOrABadTokenFailsOnlyThatRequest) {
  LoopbackPushService service;
  Device device;
  person("reachable", device.token(service.url("/s/ok")));
  // Nothing listens on port 1: no route to this push service.
  person("offline", device.token("http://127.0.0.1:1/s/offline"));
  person("legacy", "device-token-from-elsewhere");
  auto reachable = mention("reachable");
  auto offline = mention("offline");
  auto legacy = mention("legacy");
  // With max_attempts 2, the unreachable endpoint gives up after its second failed try.
  auto worker = delivery(2);
  drain(worker);

  EXPECT_EQ(request(reachable).find("status")->string(), "sent");
  auto failed = request(offline);
  EXPECT_EQ(failed.find("status")->string(), "failed");
  EXPECT_NE(failed.find("failureReason")->string().find("no answer from the push service"),
            std::string::npos);
  EXPECT_EQ(request(legacy).find("failureReason")->string(),
            "the device token is not a Web Push subscription");
  EXPECT_EQ(service.counts()["/s/ok"], 1);
}

TEST_F(PushDeliveryTest, AClaimIsTakenOverOnlyAfterItsLeaseRanOut) {
  LoopbackPushService service;
  Device device;
  person("u1", device.token(service.url("/s/u1")));
  auto id = mention("u1");
  auto path = store::DocumentPath::parse("push-notifications/" + id);
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  // Marks the request as being sent by another server, with a lease measured in milliseconds since
  // the epoch, the same unit as now.
  auto claim_by_other = [&](std::int64_t lease_until) {
    store::WriteBatch batch;
    batch.update(path, {store::FieldUpdate("status", "sending"),
                        store::FieldUpdate("claimedBy", "other-server"),
                        store::FieldUpdate("leaseUntil", lease_until)});
    store_.commit(batch);
  };
  auto worker = delivery();
  // A lease a minute ahead is still valid, so this server must neither claim nor post.
  claim_by_other(now + 60'000);
  EXPECT_EQ(worker.deliverDue(), 0u);
  EXPECT_TRUE(service.received().empty());

  claim_by_other(now - 1);  // that server stopped
  // Once the lease has passed, the request is taken over and sent, and the service sees exactly
  // one POST.
  EXPECT_EQ(worker.deliverDue(), 1u);
  EXPECT_EQ(request(id).find("status")->string(), "sent");
  EXPECT_EQ(service.counts()["/s/u1"], 1);
}

}  // namespace
}  // namespace quillmere::notify
