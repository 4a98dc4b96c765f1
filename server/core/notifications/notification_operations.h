// In-application notifications (`notifications`) and the collaboration
// proposals between ideas (`collaborationProposals`), every step of which is
// announced by a notification.
//
// addNotification is the one writer the other operations use (through the
// side effect installNotifications sets): it stores the notification and queues a push
// for the kinds that push. Callers of the `addNotification` operation itself
// may only write what the interface writes on its own: a team-chat mention
// (its text built here) and, for administrators, an announcement.
#pragma once

#include <string>

#include "core/ops_support/side_effects.h"
#include "platform/ops/operations.h"

namespace quillmere::core::notifications {

// Stores the notification, then queues its push (failures logged, never
// raised). Returns the new notification's id.
std::string addNotification(const ops::CallContext& ctx,
                            const ops_support::NotificationRequest& request);

// Makes addNotification the notification side effect of `effects`.
void installNotifications(ops_support::SideEffects& effects);

// Registers addNotification, markNotificationAsRead, markAllNotificationsAsRead
// and the proposal operations.
void addNotificationOperations(ops::Operations& ops);

// The proposal operations (collaboration_proposals.cpp).
void addProposalOperations(ops::Operations& ops);

}  // namespace quillmere::core::notifications
