// The admin panel's tables read from the store: idea health and user
// metrics, each reading only the fields its rows use.
//
// Thread-safety: as the store.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "admin/idea_health.h"
#include "admin/user_metrics.h"
#include "platform/store/store.h"

namespace quillmere::admin {

// Research-lab visits per idea among the newest 1,000 usage-event documents;
// none when the events cannot be read.
std::unordered_map<std::string, std::int64_t> researchVisits(store::Store& store);

// ideaHealthRows over every idea and user. Throws StoreError.
store::Value readIdeaHealth(store::Store& store, std::int64_t now_ms);

// ideaHealthPage over every idea and user. Throws StoreError.
store::Value readIdeaHealthPage(store::Store& store, std::int64_t now_ms,
                                const IdeaHealthPageRequest& request);

// userMetricsRows over every user and idea. Throws StoreError.
store::Value::Map readUserMetrics(store::Store& store, std::int64_t now_ms);

// userMetricsPage over every user and idea. Throws StoreError.
store::Value::Map readUserMetricsPage(store::Store& store, std::int64_t now_ms,
                                      const UserMetricsPageRequest& request);

}  // namespace quillmere::admin
