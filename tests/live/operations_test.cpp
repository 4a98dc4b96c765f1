// Operation calls over HTTP: dispatch by name, the caller from the session,
// results and refusals on the wire, and a write reaching a live listener.
#include "platform/ops/operations.h"

#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "platform/store/value_json.h"

namespace quillmere {
namespace {

namespace http = boost::beast::http;
using store::ErrorCode;
using store::Value;

// Registers three operations before the backend starts. whoAmI echoes the caller's uid and the
// data, joinIdea always refuses, and publishIdea commits a public idea and returns its generated
// id.
class OperationsTest : public testing::BackendFixture {
 protected:
  void SetUp() override {
    startBackend({}, [](Backend& backend) {
      auto& operations = backend.operations();
      operations.add("whoAmI", [](const ops::CallContext& call, const Value& data) {
        return Value(Value::Map{{"uid", call.caller.uid}, {"echo", data}});
      });
      operations.add("joinIdea", [](const ops::CallContext&, const Value&) -> Value {
        // The thrown code and message reach the client as error.code "failed-precondition" and
        // error.message "Idea Full".
        throw ops::OperationError(ErrorCode::kFailedPrecondition, "Idea Full");
      });
      operations.add("publishIdea", [](const ops::CallContext& call, const Value& data) {
        store::WriteBatch batch;
        // batch.add picks the new document's id itself. The returned path is the only way to learn
        // that id, and the result returns it.
        auto path = batch.add(store::CollectionPath::parse("ideas"),
                              Value::Map{{"visibility", "public"},
                                         {"title", data.find("title")->string()},
                                         {"icUserId", call.caller.uid}});
        // The commit goes through the call's own store, so live listeners on the backend see the
        // write.
        call.store.commit(batch);
        return Value(Value::Map{{"id", path.id()}});
      });
    });
  }

  // Posts to /v1/call/<name>. The tests rely on a token of the form token-of-X reaching the
  // operation as uid X.
  http::response<http::string_body> call(std::string_view name, std::string body,
                                         std::string_view token = {}) {
    return post("/v1/call/" + std::string(name), std::move(body), token);
  }
};

TEST_F(OperationsTest, ResultsAndRefusalsOnTheWire) {
  auto answer = call("whoAmI", R"({"data":{"n":[1,2]}})", "token-of-u42");
  ASSERT_EQ(answer.result(), http::status::ok) << answer.body();
  auto me = store::decodeJson(answer.body());
  EXPECT_EQ(me.find("result")->find("uid")->string(), "u42");
  EXPECT_EQ(*me.find("result")->find("echo")->find("n"), Value(Value::List{1, 2}));
  auto anonymous = call("whoAmI", R"({"data":null})");
  EXPECT_EQ(store::decodeJson(anonymous.body()).find("result")->find("uid")->string(), "");

  struct Refusal {
    std::string_view name, body, code, message;
  };
  // Each refusal becomes an error object whose code is a kebab-case string. For unparseable JSON
  // the message is empty, so only the code is checked.
  const Refusal refusals[] = {
      {"joinIdea", R"({"data":{}})", "failed-precondition", "Idea Full"},
      {"noSuchOperation", R"({"data":{}})", "not-found", "Unknown operation \"noSuchOperation\"."},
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

// The snapshot is read and discarded first, so the next frame on the socket must be the change
// caused by publishIdea.
TEST_F(OperationsTest, AWriteReachesALiveListener) {
  auto ws = openLive();
  send(
      *ws,
      R"({"t":"listen","id":1,"query":{"collection":"ideas","where":[["visibility","==","public"]]}})");
  receive(*ws);  // the snapshot

  // publishIdea sets visibility to public, so the new idea matches the listener's query and
  // arrives as "added".
  auto published = store::decodeJson(
      call("publishIdea", R"({"data":{"title":"Gardens"}})", "token-of-ic").body());
  auto id = published.find("result")->find("id")->string();
  auto frame = receive(*ws);
  const auto& change = frame.find("changes")->list().at(0);
  EXPECT_EQ(change.find("type")->string(), "added");
  EXPECT_EQ(change.find("doc")->find("id")->string(), id);
  EXPECT_EQ(change.find("doc")->find("data")->find("icUserId")->string(), "ic");
}

}  // namespace
}  // namespace quillmere
