/*
 * Test helpers that drive operations the way a client does: call() sends an HTTP POST to
 * /v1/call/<name> with the arguments wrapped as {"data": ...} and turns the JSON reply into a
 * CallOutcome. ok() and refused() wrap call() with gtest expectations and hand back the result or
 * the message. seed(), read() and idsWhere() instead go straight to the backend's store, skipping
 * operations and their session checks.
 */
#include "ops_fixture.h"

#include "platform/store/value_json.h"

namespace quillmere::testing {

using store::Value;

// A reply holding "result" counts as success. One holding "error" gives the code and message. A
// reply with neither leaves ok false and code empty, so refused() then reports a code mismatch.
CallOutcome OpsFixture::call(std::string_view name, const Value& data, std::string_view token) {
  auto response =
      post("/v1/call/" + std::string(name), store::encodeJson(Value::Map{{"data", data}}), token);
  auto body = store::decodeJson(response.body());
  CallOutcome outcome;
  if (const auto* result = body.find("result")) {
    outcome.ok = true;
    outcome.result = *result;
  } else if (const auto* error = body.find("error")) {
    outcome.code = error->find("code")->string();
    outcome.message = error->find("message")->string();
  }
  return outcome;
}

Value OpsFixture::ok(std::string_view name, const Value& data, std::string_view token) {
  auto outcome = call(name, data, token);
  // EXPECT rather than ASSERT, so the test goes on and receives a default Value when the call was
  // refused.
  EXPECT_TRUE(outcome.ok) << name << " refused: " << outcome.code << " " << outcome.message;
  return outcome.result;
}

std::string OpsFixture::refused(std::string_view name, const Value& data, std::string_view token,
                                std::string_view code) {
  auto outcome = call(name, data, token);
  EXPECT_FALSE(outcome.ok) << name << " succeeded";
  EXPECT_EQ(outcome.code, code) << name << ": " << outcome.message;
  return outcome.message;
}

void OpsFixture::seed(std::string_view path, Value::Map data) {
  store::WriteBatch batch;
  // A one-document batch whose set replaces the whole document, so fields left out of `data` are
  // gone afterwards.
  batch.set(store::DocumentPath::parse(path), std::move(data));
  backend_->store().commit(batch);
}

std::optional<Value> OpsFixture::read(std::string_view path) {
  auto document = backend_->store().get(store::DocumentPath::parse(path));
  // A missing document gives nullopt rather than an empty map, so tests can tell "absent" from
  // "empty".
  if (!document) return std::nullopt;
  return document->data;
}

std::vector<std::string> OpsFixture::idsWhere(std::string_view collection, std::string_view field,
                                              const Value& value) {
  store::Query query{store::CollectionPath::parse(collection)};
  query.where(field, store::FilterOp::kEqual, value);
  std::vector<std::string> ids;
  for (const auto& document : backend_->store().query(query)) ids.emplace_back(document.id());
  return ids;
}

}  // namespace quillmere::testing
