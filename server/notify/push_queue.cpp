/*
 * Turns a notification into a pending push request document for the delivery worker.
 * preparePushNotification checks the kind against kPushEnabled, reads the recipient's profile for
 * the switch and the stored token, and builds the request from the kind's template.
 * queuePushNotification adds createdAt and status and commits the request as a new document; that
 * creation is what wakes PushWorker. installPushQueue makes this the push side effect that the
 * server's operations call.
 */
#include "notify/push_queue.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <utility>

#include "core/ops_support/iso_time.h"
#include "core/ops_support/side_effects.h"

namespace quillmere::notify {
namespace {

using store::Value;

// Only these 13 kinds push. Kinds with a template below but missing here are filtered out before
// any template lookup.
constexpr std::array<std::string_view, 13> kPushEnabled = {
    "announcement",
    "plan-proposed",
    "new-assignment",
    "help-request",
    "join-request",
    "join-request-accepted",
    "collaboration-request",
    "collaboration-accepted",
    "mention",
    "idea-invitation",
    "plan-approved",
    "task-assignment-request",
    "task-assignment-approved",
};

// Searched linearly by name; a kind missing here gets kGeneral.
constexpr std::array<std::pair<std::string_view, PushTemplate>, 22> kTemplates = {{
    {"announcement", {"📢 City Update", "There is a new announcement in the city!", "announcement"}},
    {"plan-proposed", {"🚀 Team Activity", "Your team is cooking something...", "plan-proposed"}},
    {"new-assignment", {"✨ New Opportunity", "Something new needs your attention", "assignment"}},
    {"help-request", {"🆘 Team Needs You", "Someone could use your help", "help-request"}},
    {"idea-joined", {"👋 Welcome!", "You've joined something exciting", "idea-joined"}},
    {"join-request", {"🚪 Knock Knock", "Someone wants to join your idea", "join-request"}},
    {"join-request-accepted", {"✅ You're In!", "Your request was accepted", "join-accepted"}},
    {"collaboration-request",
     {"🤝 Collaboration", "Someone wants to work with you", "collaboration"}},
    {"collaboration-accepted",
     {"🎉 Collaboration Accepted", "Your collaboration proposal was accepted!",
      "collaboration-accepted"}},
    {"mention", {"💬 You Were Mentioned", "Someone mentioned you", "mention"}},
    {"new-comment", {"💭 New Activity", "There's a new comment on your idea", "comment"}},
    {"plan-approved",
     {"✅ Plan Approved", "Your execution plan got the green light!", "plan-approved"}},
    {"plan-rejected",
     {"📝 Plan Feedback", "Your execution plan needs some adjustments", "plan-rejected"}},
    {"task-assignment-request",
     {"📋 Task Request", "Someone wants to take on a task", "task-request"}},
    {"task-assignment-approved",
     {"✅ Task Approved", "Your task request was approved!", "task-approved"}},
    {"task-assignment-rejected",
     {"📝 Task Update", "Your task request needs attention", "task-rejected"}},
    {"idea-invitation", {"🎁 Invitation", "You've been invited to something special", "invitation"}},
    {"invitation-accepted",
     {"🎉 Invitation Accepted", "Someone accepted your invitation!", "invitation-accepted"}},
    {"invitation-declined",
     {"📝 Invitation Update", "Your invitation received a response", "invitation-declined"}},
    {"tool-proposal",
     {"🛠️ Tool Suggestion", "Someone suggested a tool for your idea", "tool-proposal"}},
    {"collaboration-follow-up",
     {"⏰ Follow-up", "Your collaboration needs attention", "collaboration-followup"}},
    {"idea-left", {"👋 Team Update", "Someone left your idea", "idea-left"}},
}};

constexpr PushTemplate kGeneral{"💡 Quillmere", "You have a new update", "general"};

}  // namespace

bool isPushEnabled(std::string_view type) {
  return std::ranges::find(kPushEnabled, type) != kPushEnabled.end();
}

PushTemplate pushTemplate(std::string_view type) {
  for (const auto& [name, entry] : kTemplates) {
    if (name == type) return entry;
  }
  return kGeneral;
}

std::optional<Value::Map> preparePushNotification(store::Store& store, std::string_view user_id,
                                                  std::string_view type, std::string_view link,
                                                  std::string_view /*message*/,
                                                  const Value::Map& extra) {
  // The kind is checked before any store read, so kinds that do not push cost no read.
  if (!isPushEnabled(type)) return std::nullopt;
  try {
    auto profile = store.get(store::CollectionPath::parse("users").document(user_id));
    if (!profile) return std::nullopt;
    // The person turned system notifications off.
    const auto* enabled = profile->data.find("systemNotificationsEnabled");
    // Read the same way as systemNotificationsOn: only an explicit false stops the push.
    if (enabled && enabled->type() == Value::Type::kBool && !enabled->boolean()) {
      return std::nullopt;
    }
    const auto* token = profile->data.find("fcmToken");
    // A missing, non-text or empty token means no device is subscribed.
    if (!token || !token->isString() || token->string().empty()) return std::nullopt;
    auto entry = pushTemplate(type);
    // The caller's extra fields follow the fixed ones and may replace them.
    Value::Map data{{"notificationId", user_id}, {"type", type}, {"link", link}};
    for (const auto& [key, value] : extra) data[key] = value;
    // The token is copied into the request, so delivery uses the subscription stored at queue
    // time, even if the profile changes later.
    return Value::Map{
        {"userId", user_id},
        {"fcmToken", token->string()},
        {"notificationType", type},
        {"title", entry.title},
        {"body", entry.body},
        {"icon", kPushIcon},
        {"badge", kPushBadge},
        {"tag", entry.tag},
        {"link", link},
        {"data", std::move(data)},
    };
  } catch (const std::exception& error) {
    spdlog::warn("notify: preparing a push message failed: {}", error.what());
    // Any store or value error ends in nullopt, the same result the caller gets for a kind that
    // does not push.
    return std::nullopt;
  }
}

void queuePushNotification(store::Store& store, std::string_view user_id, std::string_view type,
                           std::string_view link, std::string_view message,
                           const Value::Map& extra) {
  try {
    auto request = preparePushNotification(store, user_id, type, link, message, extra);
    if (!request) return;
    (*request)["createdAt"] = core::ops_support::isoNow();
    (*request)["status"] = "pending";
    store::WriteBatch batch;
    // Added as a new document to the collection PushDelivery reads through kPushRequests.
    batch.add(store::CollectionPath::parse("push-notifications"), std::move(*request));
    store.commit(batch);
  } catch (const std::exception& error) {
    // Failures are logged and swallowed, so the operation behind the notification still succeeds.
    spdlog::warn("notify: queueing a push message failed: {}", error.what());
  }
}

void installPushQueue(core::ops_support::SideEffects& effects) {
  effects.queuePushNotification =
      [](const ops::CallContext& ctx, const core::ops_support::PushRequest& request) {
        // Queues through the calling operation's own store.
        queuePushNotification(ctx.store, request.userId, request.type, request.link,
                              request.message, request.extra);
      };
}

}  // namespace quillmere::notify
