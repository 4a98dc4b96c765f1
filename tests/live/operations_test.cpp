// Operation calls over HTTP: dispatch by name, the caller from the session,
// results and refusals on the wire, and a write reaching a live listener.
#include "platform/ops/operations.h"

#include <gtest/gtest.h>

#include <boost/beast/websocket.hpp>

#include "backend.h"
#include "http_client.h"
#include "platform/store/value_json.h"
#include "platform_test_assets.h"
#include "temp_dir.h"

namespace quillmere {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using platform::testing::Client;
using store::ErrorCode;
using store::Value;

class TokenCallers : public live::CallerResolver {
 public:
  live::Caller fromToken(std::string_view token) const override {
    return token.empty() ? live::Caller{} : live::Caller{std::string(token)};
  }
};

class OperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ServerConfig config;
    config.port = 0;
    config.data_dir = data_dir_.path();
    config.store_synchronous_full = false;
    backend_ = std::make_unique<Backend>(config, table_);
    backend_->setCallerResolver(std::make_unique<TokenCallers>());
    auto& operations = backend_->operations();
    operations.add("whoAmI", [](const ops::CallContext& call, const Value& data) {
      return Value(Value::Map{{"uid", call.caller.uid}, {"echo", data}});
    });
    operations.add("joinIdea", [](const ops::CallContext&, const Value&) -> Value {
      throw ops::OperationError(ErrorCode::kFailedPrecondition, "Idea Full");
    });
    operations.add("publishIdea", [](const ops::CallContext& call, const Value& data) {
      store::WriteBatch batch;
      auto path = batch.add(store::CollectionPath::parse("ideas"),
                            Value::Map{{"visibility", "public"},
                                       {"title", data.find("title")->string()},
                                       {"icUserId", call.caller.uid}});
      call.store.commit(batch);
      return Value(Value::Map{{"id", path.id()}});
    });
    port_ = backend_->start();
  }
  void TearDown() override { backend_->stop(); }

  http::response<http::string_body> call(std::string_view name, std::string body,
                                         std::string token = {}) {
    Client client(port_);
    if (token.empty()) {
      return client.request(http::verb::post, "/v1/call/" + std::string(name), {}, std::move(body));
    }
    return client.request(http::verb::post, "/v1/call/" + std::string(name),
                          {{http::field::authorization, "Bearer " + token}}, std::move(body));
  }

  quillmere::testing::TempDir data_dir_;
  assets::AssetTable table_{platform_test_assets()};
  std::unique_ptr<Backend> backend_;
  std::uint16_t port_ = 0;
};

TEST_F(OperationsTest, ResultsAndRefusalsOnTheWire) {
  auto answer = call("whoAmI", R"({"data":{"n":[1,2]}})", "u42");
  ASSERT_EQ(answer.result(), http::status::ok) << answer.body();
  auto me = store::decodeJson(answer.body());
  EXPECT_EQ(me.find("result")->find("uid")->string(), "u42");
  EXPECT_EQ(*me.find("result")->find("echo")->find("n"), Value(Value::List{1, 2}));
  auto anonymous = call("whoAmI", R"({"data":null})");
  EXPECT_EQ(store::decodeJson(anonymous.body()).find("result")->find("uid")->string(), "");

  struct Refusal {
    std::string_view name, body, code, message;
  };
  const Refusal refusals[] = {
      {"joinIdea", R"({"data":{}})", "failed-precondition", "Idea Full"},
      {"noSuchOperation", R"({"data":{}})", "not-found", "No such endpoint."},
      {"whoAmI", R"({"nodata":1})", "invalid-argument", "The request has no \"data\"."},
      {"whoAmI", "{not json", "invalid-argument", ""},
  };
  for (const auto& [name, body, code, message] : refusals) {
    auto answer = store::decodeJson(call(name, std::string(body)).body());
    const auto* error = answer.find("error");
    ASSERT_NE(error, nullptr) << name;
    EXPECT_EQ(error->find("code")->string(), code) << name;
    if (!message.empty()) {
      EXPECT_EQ(error->find("message")->string(), message) << name;
    }
  }
}

TEST_F(OperationsTest, AWriteReachesALiveListener) {
  net::io_context ioc;
  websocket::stream<net::ip::tcp::socket> ws(ioc);
  ws.next_layer().connect({net::ip::make_address("127.0.0.1"), port_});
  ws.handshake("127.0.0.1", "/v1/live");
  ws.write(net::buffer(std::string(
      R"({"t":"listen","id":1,"query":{"collection":"ideas","where":[["visibility","==","public"]]}})")));
  boost::beast::flat_buffer buffer;
  ws.read(buffer);
  buffer.consume(buffer.size());

  auto published =
      store::decodeJson(call("publishIdea", R"({"data":{"title":"Gardens"}})", "ic").body());
  auto id = published.find("result")->find("id")->string();
  ws.read(buffer);
  auto frame = store::decodeJson(boost::beast::buffers_to_string(buffer.data()));
  const auto& change = frame.find("changes")->list().at(0);
  EXPECT_EQ(change.find("type")->string(), "added");
  EXPECT_EQ(change.find("doc")->find("id")->string(), id);
  EXPECT_EQ(change.find("doc")->find("data")->find("icUserId")->string(), "ic");
}

}  // namespace
}  // namespace quillmere
