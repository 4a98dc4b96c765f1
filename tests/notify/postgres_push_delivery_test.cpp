// Two servers on one PostgreSQL database deliver a shared queue: every
// request reaches the push service exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "loopback_push_service.h"
#include "notify/push_delivery.h"
#include "notify/push_queue.h"
#include "notify/push_subscription.h"
#include "postgres_test_support.h"

namespace quillmere::notify {
namespace {

using store::Value;
using namespace store::testing;
using quillmere::testing::LoopbackPushService;

TEST(PostgresPushDelivery, TwoServersDeliverEachRequestOnce) {
  QM_REQUIRE_POSTGRES(server);
  PostgresSchema schema(server);
  // Two separate store connections to one schema make the two deliveries compete through the
  // database rather than through a shared in-process store.
  store::PostgresStore first_store(schema.conninfo());
  store::PostgresStore second_store(schema.conninfo());
  LoopbackPushService service;

  constexpr int kRequests = 40;
  auto device = PushKey::generate();
  // Each request goes to its own user and endpoint path, so the service's per-path counts give one
  // count per request.
  for (int n = 0; n < kRequests; ++n) {
    auto uid = "u" + std::to_string(n);
    store::WriteBatch batch;
    auto endpoint = service.url("/s/" + uid);
    batch.set(
        store::DocumentPath::parse("users/" + uid),
        Value::Map{
            {"fcmToken",
             PushSubscription{endpoint, device.publicBytes(), std::string(16, 'a')}.toToken()}});
    first_store.commit(batch);
    queuePushNotification(first_store, uid, "announcement", "/", "", {});
  }

  auto vapid = PushKey::generate();
  // A batch of 3 spreads the 40 requests over many claim rounds, which makes the two servers
  // interleave. Loopback endpoints must be allowed because the service listens on 127.0.0.1.
  PushDeliverySettings settings{.batch = 3, .allow_loopback_endpoints = true};
  PushDelivery first(first_store, vapid, settings, "server-a");
  PushDelivery second(second_store, vapid, settings, "server-b");
  std::atomic<int> claimed{0};
  auto run = [&](PushDelivery& delivery) {
    // Conflicting claims may give up after the store's retries; the next pass
    // sees the queue as it is then.
    for (int idle = 0; idle < 3;) {
      try {
        auto count = delivery.deliverDue();
        claimed += static_cast<int>(count);
        idle = count == 0 ? idle + 1 : 0;
      } catch (const store::StoreError&) {
        idle = 0;
      }
    }
  };
  std::thread a([&] { run(first); });
  std::thread b([&] { run(second); });
  a.join();
  b.join();

  // The claims from both servers add up to 40 only if no request was claimed twice. One POST per
  // path then shows that each claim also led to exactly one send.
  EXPECT_EQ(claimed.load(), kRequests);
  auto counts = service.counts();
  EXPECT_EQ(counts.size(), static_cast<std::size_t>(kRequests));
  for (const auto& [path, posts] : counts) EXPECT_EQ(posts, 1) << path;
  auto requests = first_store.query(store::Query{store::CollectionPath::parse(kPushRequests)});
  for (const auto& request : requests) {
    EXPECT_EQ(request.data.find("status")->string(), "sent") << request.id();
  }
  EXPECT_EQ(requests.size(), static_cast<std::size_t>(kRequests));
}

}  // namespace
}  // namespace quillmere::notify
