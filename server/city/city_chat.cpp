/*
 * Registers sendCityMessage, which checks who is sending, limits their rate, cleans the text and
 * appends it to the city chat collection, then returns the new entry's id.
 */
#include "city/city_chat.h"

#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/rate_limit.h"
#include "core/ops_support/validate_input.h"

namespace quillmere::city {
namespace {

using namespace core::ops_support;
using store::Value;

constexpr std::size_t kMaxMessage = 1000;
constexpr int kMessagesPerMinute = 20;

Value sendCityMessage(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId", "text"});
  // The userId argument must be the caller's own, so nobody can post as someone else.
  requireSelf(ctx.caller, args.id("userId"));
  // The text is read with a 4000-byte cap; the 1000-character limit is applied by validateInput
  // below.
  auto raw = args.text("text", 4 * kMaxMessage);
  requireActiveAccount(ctx);
  // Allows 20 messages per 60,000 ms per uid under the key "city-chat". This check runs before the
  // text is validated.
  requireRateLimit(ctx.caller.uid, "city-chat", kMessagesPerMinute, 60'000,
                   "Too many messages sent. Please wait a moment.");
  auto text =
      validateInput(Value(raw), {.type = "text", .required = true, .maxLength = kMaxMessage});
  if (!text.isValid) throwInvalid("Invalid message. Please check your input.");
  store::WriteBatch batch;
  // The store sets timestamp at commit through a server-timestamp transform; the request never
  // supplies it.
  auto path = batch.add(store::CollectionPath::parse(kCityChat),
                        Value::Map{{"userId", ctx.caller.uid}, {"text", text.sanitized}},
                        {store::FieldTransform::serverTimestamp("timestamp")});
  ctx.store.commit(batch);
  return Value::Map{{"id", std::string(path.id())}};
}

}  // namespace

void addCityChatOperations(ops::Operations& ops) { ops.add("sendCityMessage", sendCityMessage); }

}  // namespace quillmere::city
