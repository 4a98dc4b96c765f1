// recordAnalyticsEvents: the write behind the interface's batched usage queue.
// One call stores one batch document {events, batchSize, createdAt} in
// `analytics_events`. Every event is stamped with the caller's own account, so
// nobody can record usage in another person's name; names outside the
// catalogue, oversized metadata and floods are refused before anything is
// written.
#include <chrono>

#include "admin/admin_operations.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/rate_limit.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::admin {
namespace {

using namespace core::ops_support;
using store::Value;
namespace ET = core::vocab::AnalyticsEventType;

// The queue sends at most ten events a document.
constexpr std::size_t kMaxEventsPerBatch = 10;
constexpr std::size_t kMaxMetadataBytes = 2'000;
// A busy window queues a few batches a minute; an unload flush may send ten
// at once. Far above that is a script, not a person.
constexpr int kMaxBatchesPerMinute = 30;
// Client clocks drift; a time further than this from the server's is not
// believable and is replaced by the server's.
constexpr std::int64_t kMaxClockSkewMs = 24LL * 60 * 60 * 1000;

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The client's time of queueing (milliseconds since the epoch), kept when it
// lies within a day of the server's clock.
store::Timestamp eventTime(const Arguments& event, std::int64_t now_ms) {
  auto given =
      event.optionalInteger("timestamp", 0, std::numeric_limits<std::int64_t>::max() / 1000);
  auto ms = given && std::llabs(*given - now_ms) <= kMaxClockSkewMs ? *given : now_ms;
  return store::Timestamp::fromMicros(ms * 1000);
}

Value::Map readEvent(const Value& data, const api::Caller& caller, std::int64_t now_ms) {
  Arguments event(data, {"eventType", "userId", "ideaId", "metadata", "timestamp"});
  Value::Map stored{{"eventType", event.oneOf("eventType", ET::kAll)}};
  if (auto named = event.optionalId("userId")) requireSelf(caller, *named);
  stored["userId"] = caller.uid;
  if (auto idea = event.optionalId("ideaId")) stored["ideaId"] = *idea;
  Value::Map metadata;
  if (const auto* given = event.optionalRecord("metadata")) {
    requireEncodedSize(Value(*given), "metadata", kMaxMetadataBytes);
    metadata = *given;
  }
  stored["metadata"] = std::move(metadata);
  stored["timestamp"] = eventTime(event, now_ms);
  return stored;
}

Value recordAnalyticsEvents(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"events"});
  const auto* events = args.find("events");
  if (!events || !events->isList() || events->list().empty()) {
    throwInvalid("events must be a non-empty list.");
  }
  if (events->list().size() > kMaxEventsPerBatch) {
    throwInvalid("At most 10 events are recorded at once.");
  }
  // Guests count nowhere in the figures, so their usage is not stored.
  requireActiveAccount(ctx);
  auto now = nowMs();
  Value::List stored;
  for (const auto& event : events->list()) stored.emplace_back(readEvent(event, ctx.caller, now));
  requireRateLimit(ctx.caller.uid, "analytics-events", kMaxBatchesPerMinute, 60'000,
                   "Too many usage events; try again in a minute.");

  auto count = static_cast<std::int64_t>(stored.size());
  store::WriteBatch batch;
  auto path = batch.add(store::CollectionPath::parse("analytics_events"),
                        Value::Map{{"events", std::move(stored)}, {"batchSize", count}},
                        {store::FieldTransform::serverTimestamp("createdAt")});
  ctx.store.commit(batch);
  return std::string(path.id());
}

}  // namespace

void addAnalyticsEventOperations(ops::Operations& ops) {
  ops.add("recordAnalyticsEvents", recordAnalyticsEvents);
}

void addAdminOperations(ops::Operations& ops) {
  addAnalyticsEventOperations(ops);
  addAnalyticsSummaryOperations(ops);
  addAdminPanelOperations(ops);
  addUserModerationOperations(ops);
}

}  // namespace quillmere::admin
