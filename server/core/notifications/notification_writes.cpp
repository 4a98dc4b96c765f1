// addNotification and the marking of notifications as read.
#include <spdlog/spdlog.h>

#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/notifications/notification_operations.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::notifications {
namespace {

using namespace ops_support;
using store::Value;
namespace NT = vocab::NotificationType;

// These caps bound the message and link text arguments and the encoded size of extraData.
constexpr std::size_t kMaxMessage = 2000;
constexpr std::size_t kMaxLink = 500;
constexpr std::size_t kMaxExtraBytes = 10'000;

store::CollectionPath notificationsCollection() {
  return store::CollectionPath::parse("notifications");
}

// The idea named by an "/idea/<id>" link (the mention's link), or a refusal.
store::Document ideaOfLink(const ops::CallContext& ctx, const std::string& link) {
  constexpr std::string_view kPrefix = "/idea/";
  if (!link.starts_with(kPrefix)) throwInvalid("A mention links to its idea.");
  auto id = link.substr(kPrefix.size());
  requireValidId(id, "link");
  return loadIdea(ctx.store, id, "Idea not found.");
}

// Every argument is checked before the caller checks. An over-sized extraData is refused before
// anything is read.
Value addNotificationOperation(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId", "actorId", "type", "message", "link", "extraData"});
  auto recipient = args.id("userId");
  auto actor = args.id("actorId");
  auto type = args.oneOf("type", NT::kAll);
  auto message = args.text("message", kMaxMessage);
  auto link = args.optionalText("link", kMaxLink).value_or("");
  Value::Map extra;
  if (const auto* given = args.optionalRecord("extraData")) {
    requireEncodedSize(Value(*given), "extraData", kMaxExtraBytes);
    extra = *given;
  }
  requireSelf(ctx.caller, actor);
  auto me = requireActiveAccount(ctx);

  // The caller must be on the idea's team, and the recipient must be another team member. The
  // caller's message and link are discarded and rebuilt from the idea.
  if (type == NT::Mention) {
    // Both ends on the idea's team; the text is the sender's name and the title.
    auto idea = ideaOfLink(ctx, link);
    requireMember(ctx.caller, idea.data);
    api::Caller target{.uid = recipient};
    if (recipient == actor || !isTeamMember(target, idea.data)) {
      throwDenied("You can only mention members of this idea's team.");
    }
    message = me.displayName() + " mentioned you in " + ideas::quotedTitle(idea.data);
    link = ideas::ideaLink(idea.id());
  } else if (type == NT::Announcement) {
    if (!ctx.caller.admin) throwDenied("Only administrators can send announcements.");
  } else {
    throwDenied("This notification is written by the server.");
  }
  return addNotification(ctx, {recipient, actor, type, message, link, std::move(extra)});
}

// Only the recipient named in the notification's userId may mark it. Any other caller is denied
// before the write.
Value markNotificationAsRead(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"notificationId"});
  auto path = notificationsCollection().document(args.id("notificationId"));
  loadCallerProfile(ctx);
  auto notification = ctx.store.get(path);
  if (!notification) throwNotFound("Notification not found.");
  if (textField(notification->data, "userId") != ctx.caller.uid) {
    throwDenied("You can only mark your own notifications as read.");
  }
  store::WriteBatch batch;
  batch.update(path, {store::FieldUpdate("isRead", true)});
  ctx.store.commit(batch);
  return Value();
}

// The unread notifications are split into batches of at most kMaxBatchWrites updates each. For
// example, 2×kMaxBatchWrites+1 unread gives three batches, the last holding one. Each batch
// commits separately, and an empty first batch, when nothing is unread, is skipped.
Value markAllNotificationsAsRead(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"userId"});
  auto uid = args.id("userId");
  loadCallerProfile(ctx);
  requireSelf(ctx.caller, uid);
  store::Query unread{notificationsCollection()};
  unread.where("userId", store::FilterOp::kEqual, uid);
  unread.where("isRead", store::FilterOp::kEqual, false);
  std::vector<store::WriteBatch> batches(1);
  for (const auto& notification : ctx.store.query(unread)) {
    if (batches.back().size() >= store::kMaxBatchWrites) batches.emplace_back();
    batches.back().update(notification.path, {store::FieldUpdate("isRead", true)});
  }
  for (const auto& batch : batches) {
    if (!batch.empty()) ctx.store.commit(batch);
  }
  return Value();
}

}  // namespace

// The notification is stored first, so the id is returned even when queuing its push fails. The
// push carries the request's recipient, type, link, message and extra data.
std::string addNotification(const ops::CallContext& ctx, const NotificationRequest& request) {
  auto id = writeNotification(ctx, request);
  runSideEffect("Failed to queue push notification:", [&] {
    ctx.effects.queuePushNotification(
        ctx, {request.userId, request.type, request.link, request.message, request.extra});
  });
  return id;
}

void installNotifications(SideEffects& effects) { effects.addNotification = addNotification; }

// Proposal operations are registered here too, so one call wires up every notification-related
// operation.
void addNotificationOperations(ops::Operations& ops) {
  ops.add("addNotification", addNotificationOperation);
  ops.add("markNotificationAsRead", markNotificationAsRead);
  ops.add("markAllNotificationsAsRead", markAllNotificationsAsRead);
  addProposalOperations(ops);
}

}  // namespace quillmere::core::notifications
