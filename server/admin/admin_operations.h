// The administration subsystem's operations: recording usage events in
// `analytics_events`, the whole-product summary administrators read, and the
// admin panel's idea health, user metrics, moderation and bulk idea actions.
#pragma once

#include "platform/ops/operations.h"

namespace quillmere::admin {

// Registers every operation of the administration subsystem.
void addAdminOperations(ops::Operations& ops);

void addAnalyticsEventOperations(ops::Operations& ops);
void addAnalyticsSummaryOperations(ops::Operations& ops);
// The admin panel: idea health, user metrics, bulk archive and delete.
void addAdminPanelOperations(ops::Operations& ops);
// Ban, unban, warn, restrict, unrestrict, delete users; the lastActiveAt repair.
void addUserModerationOperations(ops::Operations& ops);

}  // namespace quillmere::admin
