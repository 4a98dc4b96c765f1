/*
 * Reads the store for the admin panel's idea-health and user-metrics tables. Each read pulls the
 * users and ideas collections with the field selection that ideaHealthFields or userMetricsFields
 * gives, then hands the documents and the caller's clock to the matching row or page builder. The
 * idea-health reads also pass per-idea research-lab visit counts from researchVisits, which reads
 * both batched usage documents (an `events` list) and single-event documents.
 */
#include "admin/admin_panel_reads.h"

#include <spdlog/spdlog.h>

#include "admin/idea_health.h"
#include "admin/stored_fields.h"
#include "admin/user_metrics.h"
#include "core/vocabulary/vocabulary.h"
#include "platform/store/store_error.h"

namespace quillmere::admin {
namespace {

using store::Value;

// The cap is on documents, not events: one batch document can hold several events, and visits
// recorded in older documents are not counted.
constexpr std::int64_t kNewestEvents = 1000;

}  // namespace

std::unordered_map<std::string, std::int64_t> researchVisits(store::Store& store) {
  std::unordered_map<std::string, std::int64_t> visits;
  std::vector<store::Document> events;
  try {
    events = store.queryFields(store::Query{store::CollectionPath::parse("analytics_events")}
                                   .orderBy("createdAt", store::Direction::kDescending)
                                   .limitTo(kNewestEvents),
                               {"eventType", "ideaId", "events"});
  } catch (const store::StoreError& error) {
    spdlog::warn("admin: usage events unreadable, counting no research visits: {}", error.what());
    return visits;
  }
  // Counts an event only when its eventType is ResearchLabAccessed and it names a non-empty
  // ideaId. For example, three such events for idea "a" inside one batch give visits["a"] == 3.
  auto count = [&](const Value& event) {
    if (textOr(event, "eventType", "") != core::vocab::AnalyticsEventType::ResearchLabAccessed) {
      return;
    }
    if (auto idea = textOr(event, "ideaId", ""); !idea.empty()) ++visits[idea];
  };
  for (const auto& doc : events) {
    // A document whose `events` is a list is a batch and only its inner events count. Any other
    // document, including one whose `events` is not a list, is counted as a single event itself.
    if (const auto* batch = doc.data.find("events"); batch && batch->isList()) {
      for (const auto& event : batch->list()) count(event);
    } else {
      count(doc.data);
    }
  }
  return visits;
}

Value readIdeaHealth(store::Store& store, std::int64_t now_ms) {
  const auto& fields = ideaHealthFields();
  return ideaHealthRows(readFields(store, "ideas", fields.ideas),
                        readFields(store, "users", fields.users), researchVisits(store), now_ms);
}

Value readIdeaHealthPage(store::Store& store, std::int64_t now_ms,
                         const IdeaHealthPageRequest& request) {
  const auto& fields = ideaHealthFields();
  return ideaHealthPage(readFields(store, "ideas", fields.ideas),
                        readFields(store, "users", fields.users), researchVisits(store), now_ms,
                        request);
}

Value::Map readUserMetrics(store::Store& store, std::int64_t now_ms) {
  const auto& fields = userMetricsFields();
  return userMetricsRows(readFields(store, "users", fields.users),
                         readFields(store, "ideas", fields.ideas), now_ms);
}

}  // namespace quillmere::admin

namespace quillmere::admin {

store::Value::Map readUserMetricsPage(store::Store& store, std::int64_t now_ms,
                                      const UserMetricsPageRequest& request) {
  const auto& fields = userMetricsFields();
  return userMetricsPage(readFields(store, "users", fields.users),
                         readFields(store, "ideas", fields.ideas), now_ms, request);
}

}  // namespace quillmere::admin
