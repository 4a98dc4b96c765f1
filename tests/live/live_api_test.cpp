// The read API end to end: a real Backend on a temporary data folder, one-time
// reads over HTTP and live listeners over a WebSocket, fed by commits.
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "http_client.h"
#include "platform/store/value_json.h"

namespace quillmere {
namespace {

namespace http = boost::beast::http;
using platform::testing::Client;
using store::Value;

// Each test starts with public ideas p1 to p3 (createdAt 1 to 3) and one private idea, secret,
// whose createdAt of 10 makes it the newest.
class LiveApiTest : public testing::BackendFixture {
 protected:
  void SetUp() override {
    startBackend();
    for (int i = 1; i <= 3; ++i) putIdea("p" + std::to_string(i), "public", i);
    putIdea("secret", "private", 10);
  }

  void putIdea(const std::string& id, std::string_view visibility, int created) {
    store::WriteBatch batch;
    batch.set(store::DocumentPath::parse("ideas/" + id),
              Value::Map{{"visibility", visibility}, {"createdAt", created}, {"title", id}});
    backend_->store().commit(batch);
  }

  // No token is sent, so every request comes from a signed-out visitor.
  http::response<http::string_body> call(std::string_view path, std::string body) {
    return post(path, std::move(body));
  }
  // Takes the id field of each document in a list, keeping the list's order.
  static std::vector<std::string> ids(const Value& docs) {
    std::vector<std::string> out;
    for (const auto& d : docs.list()) out.push_back(d.find("id")->string());
    return out;
  }

  // Asks for at most two public ideas, newest first. With the setup data that is p3 then p2:
  // secret is newer but private, so it is left out.
  static constexpr std::string_view kNewestPublic =
      R"({"collection":"ideas","where":[["visibility","==","public"]],"orderBy":[["createdAt","desc"]],"limit":2})";
};

TEST_F(LiveApiTest, OneTimeReads) {
  // The query goes inside a {"data": ...} envelope, and the documents come back under result.docs.
  auto newest = call("/v1/query", R"({"data":)" + std::string(kNewestPublic) + "}");
  ASSERT_EQ(newest.result(), http::status::ok) << newest.body();
  auto result = store::decodeJson(newest.body());
  EXPECT_EQ(ids(*result.find("result")->find("docs")), (std::vector<std::string>{"p3", "p2"}));

  auto one = store::decodeJson(call("/v1/get", R"({"data":{"path":"ideas/p1"}})").body());
  EXPECT_EQ(one.find("result")->find("doc")->find("data")->find("title")->string(), "p1");
  // A missing document is a 200 answer with a null doc, not an error.
  auto missing = store::decodeJson(call("/v1/get", R"({"data":{"path":"ideas/none"}})").body());
  EXPECT_TRUE(missing.find("result")->find("doc")->isNull());

  struct Refusal {
    std::string_view path, body, code;
    http::status status;
  };
  // The first three are refused by the read rules for a visitor: a private idea, an ideas query
  // not limited to public ones, and the tasks collection even with the public filter. The rest are
  // malformed: a collection path used as a document path, a body that is not JSON, limit 0, and no
  // data field.
  const Refusal refusals[] = {
      {"/v1/get", R"({"data":{"path":"ideas/secret"}})", "permission-denied",
       http::status::forbidden},
      {"/v1/query", R"({"data":{"collection":"ideas"}})", "permission-denied",
       http::status::forbidden},
      {"/v1/query", R"({"data":{"collection":"tasks","where":[["visibility","==","public"]]}})",
       "permission-denied", http::status::forbidden},
      {"/v1/get", R"({"data":{"path":"ideas"}})", "invalid-argument", http::status::bad_request},
      {"/v1/get", R"(not json)", "invalid-argument", http::status::bad_request},
      {"/v1/query", R"({"data":{"collection":"ideas","limit":0}})", "invalid-argument",
       http::status::bad_request},
      {"/v1/query", R"({"nodata":1})", "invalid-argument", http::status::bad_request},
  };
  // Each refusal checks both the HTTP status and the error code in the JSON body.
  for (const auto& [path, body, code, status] : refusals) {
    auto response = call(path, std::string(body));
    EXPECT_EQ(response.result(), status) << body;
    EXPECT_EQ(store::decodeJson(response.body()).find("error")->find("code")->string(), code)
        << body;
  }
}

TEST_F(LiveApiTest, QueryListenerFollowsCommitsWithinItsLimit) {
  auto ws = openLive();
  // The client picks the id, and the server echoes it on every frame for this listener. The query
  // has the same shape as over HTTP.
  send(*ws, R"({"t":"listen","id":7,"query":)" + std::string(kNewestPublic) + "}");
  auto snapshot = receive(*ws);
  EXPECT_EQ(snapshot.find("t")->string(), "snapshot");
  EXPECT_EQ(snapshot.find("id")->integer(), 7);
  EXPECT_EQ(ids(*snapshot.find("docs")), (std::vector<std::string>{"p3", "p2"}));

  putIdea("p9", "public", 9);  // newest: pushes p2 out of the window
  auto changes = receive(*ws);
  EXPECT_EQ(changes.find("t")->string(), "changes");
  const auto& list = changes.find("changes")->list();
  // The change list puts the removal before the addition, and the addition carries its position in
  // the window, here 0 as the newest.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].find("type")->string(), "removed");
  EXPECT_EQ(list[0].find("doc")->find("id")->string(), "p2");
  EXPECT_EQ(list[1].find("type")->string(), "added");
  EXPECT_EQ(list[1].find("doc")->find("id")->string(), "p9");
  EXPECT_EQ(list[1].find("newIndex")->integer(), 0);

  putIdea("hidden", "private", 20);  // not in the query: nothing is sent
  store::WriteBatch remove;
  remove.remove(store::DocumentPath::parse("ideas/p9"));
  backend_->store().commit(remove);  // the window refills from the store: p2 is back
  // The private idea sent no frame, so the next frame read is the refill caused by the delete. A
  // frame for it would have been read here instead.
  auto refill = receive(*ws);
  const auto& refilled = refill.find("changes")->list();
  ASSERT_EQ(refilled.size(), 2u);
  EXPECT_EQ(refilled[0].find("type")->string(), "removed");
  EXPECT_EQ(refilled[1].find("type")->string(), "added");
  EXPECT_EQ(refilled[1].find("doc")->find("id")->string(), "p2");
}

TEST_F(LiveApiTest, DocumentListenerAndProtocolErrors) {
  auto ws = openLive();
  send(*ws, R"({"t":"listen","id":1,"doc":"ideas/p1"})");
  // A document listener's snapshot holds one document in its docs list.
  EXPECT_EQ(ids(*receive(*ws).find("docs")), std::vector<std::string>{"p1"});

  struct BadFrame {
    std::string_view frame, code;
  };
  // The cases are a non-JSON frame, an unknown type, a listen without an id, a collection path as
  // a document, an unfiltered query, and a private document. Each gets an error frame, not a
  // closed connection.
  const BadFrame bad[] = {
      {"not json", "invalid-argument"},
      {R"({"t":"dance"})", "invalid-argument"},
      {R"({"t":"listen","doc":"ideas/p1"})", "invalid-argument"},
      {R"({"t":"listen","id":2,"doc":"ideas"})", "invalid-argument"},
      {R"({"t":"listen","id":3,"query":{"collection":"ideas"}})", "permission-denied"},
      {R"({"t":"listen","id":4,"doc":"ideas/secret"})", "permission-denied"},
  };
  for (const auto& [frame, code] : bad) {
    send(*ws, frame);
    auto error = receive(*ws);
    EXPECT_EQ(error.find("t")->string(), "error") << frame;
    EXPECT_EQ(error.find("code")->string(), code) << frame;
  }
  send(*ws, R"({"t":"ping"})");
  EXPECT_EQ(receive(*ws).find("t")->string(), "pong");

  // The connection survived every bad frame and still follows ideas/p1.
  putIdea("p1", "public", 100);
  // Rewriting p1 with a new createdAt arrives as a modified change tagged with listener id 1.
  auto modified = receive(*ws);
  EXPECT_EQ(modified.find("id")->integer(), 1);
  EXPECT_EQ(modified.find("changes")->list()[0].find("type")->string(), "modified");

  // Turning the idea private ends the listener of a signed-out visitor.
  putIdea("p1", "private", 100);
  auto ended = receive(*ws);
  EXPECT_EQ(ended.find("t")->string(), "error");
  EXPECT_EQ(ended.find("code")->string(), "permission-denied");

  // unlisten gets no reply, so the next frame after the write must be the pong. A frame for
  // listener 1 would come first.
  send(*ws, R"({"t":"unlisten","id":1})");
  putIdea("p1", "public", 101);
  send(*ws, R"({"t":"ping"})");
  EXPECT_EQ(receive(*ws).find("t")->string(), "pong") << "nothing more for an ended listener";
}

TEST_F(LiveApiTest, CallersComeFromTheirSessionTokens) {
  store::WriteBatch batch;
  // The idea is private and owned by "owner", so only that session may read it.
  batch.set(store::DocumentPath::parse("ideas/mine"),
            Value::Map{{"visibility", "private"}, {"icUserId", "owner"}, {"createdAt", 1}});
  backend_->store().commit(batch);

  // A bare Client is used to set the authorization header directly.
  Client client(port_);
  const std::string get = R"({"data":{"path":"ideas/mine"}})";
  EXPECT_EQ(client.request(http::verb::post, "/v1/get", {}, get).result(), http::status::forbidden);
  EXPECT_EQ(client
                .request(http::verb::post, "/v1/get",
                         {{http::field::authorization, "Bearer token-of-stranger"}}, get)
                .result(),
            http::status::forbidden);
  EXPECT_EQ(client
                .request(http::verb::post, "/v1/get",
                         {{http::field::authorization, "Bearer token-of-owner"}}, get)
                .result(),
            http::status::ok);

  auto ws = openLive();
  send(*ws, R"({"t":"listen","id":1,"doc":"ideas/mine"})");
  // Before any auth frame the socket's caller is a signed-out visitor.
  EXPECT_EQ(receive(*ws).find("code")->string(), "permission-denied");
  // auth gets no reply on success: the next frame read is the snapshot for listener 2.
  send(*ws, R"({"t":"auth","token":"token-of-owner"})");
  send(*ws, R"({"t":"listen","id":2,"doc":"ideas/mine"})");
  EXPECT_EQ(ids(*receive(*ws).find("docs")), std::vector<std::string>{"mine"});
  // An auth frame without a token is refused as invalid-argument.
  send(*ws, R"({"t":"auth"})");
  EXPECT_EQ(receive(*ws).find("code")->string(), "invalid-argument");
}

TEST_F(LiveApiTest, ListenersPerConnectionAreBounded) {
  auto ws = openLive();
  // SetUp starts the backend without changing live limits, so the default per-connection limit
  // applies.
  const int limit = static_cast<int>(live::LiveLimits{}.listeners_per_connection);
  // Refused listens end at once and do not count.
  for (int i = 0; i < limit + 5; ++i) {
    // Ids from 1000 keep the refused listens apart from the ones that follow.
    send(*ws, R"({"t":"listen","id":)" + std::to_string(1000 + i) + R"(,"doc":"ideas/secret"})");
    EXPECT_EQ(receive(*ws).find("code")->string(), "permission-denied");
  }
  // Listeners on the same document still count one each.
  for (int i = 0; i < limit; ++i) {
    send(*ws, R"({"t":"listen","id":)" + std::to_string(i) + R"(,"doc":"ideas/p1"})");
    EXPECT_EQ(receive(*ws).find("t")->string(), "snapshot");
  }
  send(*ws, R"({"t":"listen","id":5000,"doc":"ideas/p2"})");
  auto refused = receive(*ws);
  // Once the limit is reached, one more listen is refused as resource-exhausted.
  EXPECT_EQ(refused.find("code")->string(), "resource-exhausted");
  // unlisten has no reply, so the next frame belongs to the repeated listen, which now fits in the
  // freed slot.
  send(*ws, R"({"t":"unlisten","id":0})");
  send(*ws, R"({"t":"listen","id":5000,"doc":"ideas/p2"})");
  EXPECT_EQ(receive(*ws).find("t")->string(), "snapshot");
}

// This fixture does not start the backend in SetUp; each test calls startBackend with its own
// limits.
class LiveLimitsTest : public testing::BackendFixture {
 protected:
  // Answers once the connection's earlier frames are handled: frames of one
  // connection are handled in order.
  static void roundTrip(testing::LiveSocket& ws) {
    send(ws, R"({"t":"ping"})");
    EXPECT_EQ(receive(ws).find("t")->string(), "pong");
  }
  // Returns "snapshot" on success, otherwise the error message. No ideas exist in these tests, so
  // a listen on a missing document still gets a snapshot.
  static std::string listen(testing::LiveSocket& ws, int id) {
    send(ws, R"({"t":"listen","id":)" + std::to_string(id) + R"(,"doc":"ideas/)" +
                 std::to_string(id) + R"("})");
    auto frame = receive(ws);
    return frame.find("t")->string() == "error" ? frame.find("message")->string() : "snapshot";
  }
  // The connection was refused: an error frame without an id, then the close.
  static std::string refusal(testing::LiveSocket& ws) {
    auto frame = receive(ws);
    EXPECT_EQ(frame.find("code")->string(), "resource-exhausted");
    EXPECT_EQ(frame.find("id"), nullptr);
    boost::beast::flat_buffer buffer;
    boost::system::error_code closed;
    // Reading with an error_code keeps the expected close from throwing.
    ws.read(buffer, closed);
    EXPECT_EQ(closed, boost::beast::websocket::error::closed);
    return frame.find("message")->string();
  }
};

TEST_F(LiveLimitsTest, ConnectionsAndListenersAreBoundedPerAddressAndAccount) {
  startBackend([](platform::ServerConfig& config) {
    config.live.connections_per_address = 3;
    config.live.connections_per_account = 2;
    config.live.listeners_per_account = 3;
  });
  auto a = openLive();
  auto b = openLive();
  auto c = openLive();
  // Each connection is confirmed accepted before d opens, so d is the fourth from this address,
  // one over the limit of three.
  for (auto* ws : {a.get(), b.get(), c.get()}) roundTrip(*ws);
  auto d = openLive();
  EXPECT_NE(refusal(*d).find("from this address"), std::string::npos);

  // a and b sign in as ada, and roundTrip confirms each auth was handled.
  for (auto* ws : {a.get(), b.get()}) {
    send(*ws, R"({"t":"auth","token":"token-of-ada"})");
    roundTrip(*ws);
  }
  // A third connection for ada exceeds the per-account limit of two, so c is refused and closed.
  send(*c, R"({"t":"auth","token":"token-of-ada"})");
  EXPECT_NE(refusal(*c).find("for this account"), std::string::npos);

  // Listeners count over the account's connections.
  EXPECT_EQ(listen(*a, 1), "snapshot");
  EXPECT_EQ(listen(*a, 2), "snapshot");
  EXPECT_EQ(listen(*b, 3), "snapshot");
  // b holds only one listener, but ada already has three across a and b, so the fourth is refused.
  EXPECT_NE(listen(*b, 4).find("for this account"), std::string::npos);
  send(*a, R"({"t":"unlisten","id":1})");
  // The round trip makes sure the unlisten was handled before b listens again.
  roundTrip(*a);
  EXPECT_EQ(listen(*b, 4), "snapshot");
}

}  // namespace
}  // namespace quillmere
