// Several servers on one PostgreSQL database, as behind a load balancer:
// a write on one reaches the live listeners of the others, in one order;
// a server started again follows on without loss; and a sign-out on one
// ends the live connections of that session on every server.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <map>
#include <set>
#include <thread>

#include "backend.h"
#include "backend_fixture.h"
#include "core/ops_support/rate_limit.h"
#include "http_client.h"
#include "platform/store/value_json.h"
#include "platform_test_assets.h"
#include "postgres_test_support.h"
#include "temp_dir.h"

namespace quillmere {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using store::Value;
using store::testing::postgresConninfo;
using testing::LiveSocket;

void send(LiveSocket& ws, std::string_view text) { ws.write(net::buffer(std::string(text))); }

Value receive(LiveSocket& ws) {
  boost::beast::flat_buffer buffer;
  ws.read(buffer);
  return store::decodeJson(boost::beast::buffers_to_string(buffer.data()));
}

class PostgresServers : public ::testing::Test {
 protected:
  struct Server {
    testing::TempDir data_dir;
    std::unique_ptr<Backend> backend;
    std::uint16_t port = 0;
  };

  void SetUp() override {
    QM_REQUIRE_POSTGRES(server);
    schema_.emplace(server);
  }
  void TearDown() override {
    for (auto& [name, server] : servers_) {
      if (server.backend) server.backend->stop();
    }
  }

  // Starts (or starts again) the server `name` on the shared database.
  Server& start(const std::string& name) {
    auto& server = servers_[name];
    platform::ServerConfig config;
    config.port = 0;
    config.data_dir = server.data_dir.path();
    config.store_postgres = schema_->conninfo();
    server.backend = std::make_unique<Backend>(config, table_);
    server.port = server.backend->start();
    return server;
  }
  void stop(const std::string& name) {
    auto& server = servers_.at(name);
    server.backend->stop();
    server.backend.reset();
  }

  Value answer(const Server& server, std::string_view path, std::string body,
               std::string_view token = {}) {
    platform::testing::Client client(server.port);
    auto response =
        token.empty()
            ? client.request(http::verb::post, path, {}, std::move(body))
            : client.request(http::verb::post, path,
                             {{http::field::authorization, "Bearer " + std::string(token)}},
                             std::move(body));
    EXPECT_EQ(response.result(), http::status::ok) << path << " " << response.body();
    return store::decodeJson(response.body());
  }

  std::unique_ptr<LiveSocket> openLive(const Server& server) {
    auto ws = std::make_unique<LiveSocket>(ioc_);
    ws->next_layer().connect({net::ip::make_address("127.0.0.1"), server.port});
    ws->handshake("127.0.0.1", "/v1/live");
    return ws;
  }

  static void putIdea(Server& server, const std::string& id, const std::string& title) {
    store::WriteBatch batch;
    batch.set(store::DocumentPath::parse("ideas/" + id),
              Value::Map{{"visibility", "public"}, {"title", title}});
    server.backend->store().commit(batch);
  }

  // Follows a live query's frames, keeping its result as the client would:
  // ids in the result and every change in the order it came.
  struct Follower {
    std::set<std::string> ids;
    std::vector<std::string> changes;  // "added:id" / "modified:id" / "removed:id"
    void apply(const Value& frame) {
      const auto& type = frame.find("t")->string();
      if (type == "snapshot") {
        for (const auto& doc : frame.find("docs")->list()) ids.insert(doc.find("id")->string());
        return;
      }
      ASSERT_EQ(type, "changes") << store::encodeJson(frame);
      for (const auto& change : frame.find("changes")->list()) {
        const auto& kind = change.find("type")->string();
        const auto& id = change.find("doc")->find("id")->string();
        changes.push_back(kind + ":" + id);
        if (kind == "added") {
          EXPECT_TRUE(ids.insert(id).second) << "added twice: " << id;
        } else if (kind == "removed") {
          EXPECT_EQ(ids.erase(id), 1u) << "removed but absent: " << id;
        }
      }
    }
  };

  static constexpr std::string_view kAllPublic =
      R"({"t":"listen","id":1,"query":{"collection":"ideas","where":[["visibility","==","public"]]}})";

  std::optional<store::testing::PostgresSchema> schema_;
  assets::AssetTable table_{platform_test_assets()};
  net::io_context ioc_;
  std::map<std::string, Server> servers_;
};

TEST_F(PostgresServers, AWriteOnOneServerReachesListenersOnEveryServer) {
  auto& a = start("a");
  auto& b = start("b");
  auto on_a = openLive(a);
  auto on_b = openLive(b);
  for (auto* ws : {on_a.get(), on_b.get()}) {
    send(*ws, R"({"t":"listen","id":1,"doc":"ideas/shared"})");
    EXPECT_EQ(receive(*ws).find("t")->string(), "snapshot");
  }
  putIdea(a, "shared", "from a");
  putIdea(b, "shared", "from b");
  for (auto* ws : {on_a.get(), on_b.get()}) {
    for (const char* title : {"from a", "from b"}) {
      auto frame = receive(*ws);
      const auto& change = frame.find("changes")->list().at(0);
      EXPECT_EQ(change.find("doc")->find("data")->find("title")->string(), title);
    }
  }
}

// Writes from both servers at once: a listener on each sees every write once
// and both see them in the same order.
TEST_F(PostgresServers, ConcurrentWritesArriveAtEveryListenerInOneOrder) {
  constexpr int kPerServer = 500;
  auto& a = start("a");
  auto& b = start("b");
  auto on_a = openLive(a);
  auto on_b = openLive(b);
  Follower follow_a, follow_b;
  for (auto [ws, follower] : {std::pair{on_a.get(), &follow_a}, std::pair{on_b.get(), &follow_b}}) {
    send(*ws, kAllPublic);
    follower->apply(receive(*ws));
  }
  auto write = [&](Server& server, const std::string& prefix) {
    for (int i = 0; i < kPerServer; ++i) putIdea(server, prefix + std::to_string(i), "t");
  };
  std::thread first(write, std::ref(a), "a"), second(write, std::ref(b), "b");
  first.join();
  second.join();
  for (auto [ws, follower] : {std::pair{on_a.get(), &follow_a}, std::pair{on_b.get(), &follow_b}}) {
    while (follower->ids.size() < 2u * kPerServer && !::testing::Test::HasFailure()) {
      follower->apply(receive(*ws));
    }
  }
  EXPECT_EQ(follow_a.changes, follow_b.changes);
  EXPECT_EQ(follow_a.ids, follow_b.ids);
}

// A server that stops and starts again while the other writes: a client that
// listens again on it (as after its reconnect) ends with every write, none
// twice, and follows the writes made after.
TEST_F(PostgresServers, AServerStartedAgainFollowsOnWithoutLoss) {
  auto& a = start("a");
  start("b");
  std::atomic<bool> writing{true};
  std::atomic<int> written{0};
  std::thread writer([&] {
    while (writing) putIdea(a, "w" + std::to_string(written++), "t");
  });
  while (written < 50) std::this_thread::yield();
  stop("b");
  int stopped_at = written;
  while (written < stopped_at + 50) std::this_thread::yield();
  auto& b = start("b");
  auto ws = openLive(b);
  Follower follower;
  send(*ws, kAllPublic);
  follower.apply(receive(*ws));
  while (written < stopped_at + 150) std::this_thread::yield();
  writing = false;
  writer.join();
  while (static_cast<int>(follower.ids.size()) < written && !::testing::Test::HasFailure()) {
    follower.apply(receive(*ws));
  }
  EXPECT_EQ(static_cast<int>(follower.ids.size()), written.load());
}

TEST_F(PostgresServers, ASignOutOnOneServerEndsTheSessionsLiveConnectionsOnOthers) {
  auto& a = start("a");
  auto& b = start("b");
  auto signed_up =
      answer(a, "/v1/auth/signUp",
             R"({"email":"ada@example.com","password":"secret1","displayName":"Ada"})");
  auto token = signed_up.find("session")->find("token")->string();
  auto uid = signed_up.find("user")->find("uid")->string();
  store::WriteBatch batch;
  batch.set(store::DocumentPath::parse("notifications/n1"), Value::Map{{"userId", uid}});
  a.backend->store().commit(batch);

  auto ws = openLive(b);
  send(*ws, R"({"t":"auth","token":")" + token + R"("})");
  send(*ws, R"({"t":"listen","id":1,"doc":"notifications/n1"})");
  EXPECT_EQ(receive(*ws).find("t")->string(), "snapshot");
  // B has the session cached now; the sign-out on A must still reach it.
  answer(a, "/v1/auth/signOut", "{}", token);
  auto ended = receive(*ws);
  EXPECT_EQ(ended.find("t")->string(), "error");
  EXPECT_EQ(ended.find("code")->string(), "permission-denied");
}

TEST_F(PostgresServers, SignInThrottlingCountsFailuresOnEveryServer) {
  auto& a = start("a");
  auto& b = start("b");
  auto signed_up = answer(a, "/v1/auth/signUp",
                          R"({"email":"bo@example.com","password":"secret1","displayName":"Bo"})");
  auto device = signed_up.find("device")->string();
  auto attempt = [&](Server& server, const char* password, const std::string& device = {}) {
    platform::testing::Client client(server.port);
    auto response = client.request(http::verb::post, "/v1/auth/signIn", {},
                                   std::string(R"({"email":"bo@example.com","password":")") +
                                       password + R"(","device":")" + device + "\"}");
    auto body = store::decodeJson(response.body());
    const auto* error = body.find("error");
    return error ? error->find("code")->string() : std::string("signed in");
  };
  // Failures spread over both servers add up.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(attempt(i % 2 ? a : b, "wrong"), "auth/invalid-credential") << i;
  }
  EXPECT_EQ(attempt(a, "secret1"), "auth/too-many-requests");
  EXPECT_EQ(attempt(b, "secret1"), "auth/too-many-requests");
  // The browser Bo signed up with is known to every server.
  EXPECT_EQ(attempt(b, "secret1", device), "signed in");
}

TEST_F(PostgresServers, PerAccountLimitsCountTheCallsOfEveryServer) {
  auto& a = start("a");
  auto& b = start("b");
  using core::ops_support::checkRateLimit;
  using core::ops_support::shareRateLimits;
  // Each call as one server or the other makes it (the limiter is process-wide).
  auto on = [&](Server& server) { shareRateLimits(&server.backend->store()); };
  for (int i = 0; i < 3; ++i) {
    on(i % 2 ? a : b);
    EXPECT_TRUE(checkRateLimit("u1", "scale-test", 3, 60'000)) << i;
  }
  on(a);
  EXPECT_FALSE(checkRateLimit("u1", "scale-test", 3, 60'000));
  on(b);
  EXPECT_FALSE(checkRateLimit("u1", "scale-test", 3, 60'000));
  EXPECT_TRUE(checkRateLimit("u2", "scale-test", 3, 60'000)) << "another account";
  EXPECT_TRUE(checkRateLimit("u1/x", "scale-test", 3, 60'000)) << "an id with a slash";
}

}  // namespace
}  // namespace quillmere
