// The administration subsystem's operations: recording usage events in
// `analytics_events` and the whole-product summary administrators read.
#pragma once

#include "platform/ops/operations.h"

namespace quillmere::admin {

// Registers recordAnalyticsEvents and getComprehensiveAnalytics.
void addAdminOperations(ops::Operations& ops);

void addAnalyticsEventOperations(ops::Operations& ops);
void addAnalyticsSummaryOperations(ops::Operations& ops);

}  // namespace quillmere::admin
