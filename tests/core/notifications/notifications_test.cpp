// addNotification, marking as read, and the push queue's kinds and templates.
#include <gtest/gtest.h>

#include "notify/push_queue.h"
#include "team_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Builds on TeamWorld. It adds a way to store a notification directly, with no operation involved,
// and a mention request from "member".
class Notifications : public TeamWorld {
 protected:
  std::string notification(std::string_view uid, bool read) {
    store::WriteBatch batch;
    // The batch assigns the new document's id, which is returned after the commit.
    auto path = batch.add(store::CollectionPath::parse("notifications"),
                          Value::Map{{"userId", uid},
                                     {"actorId", "owner"},
                                     {"type", "idea-joined"},
                                     {"message", "m"},
                                     {"link", "/idea/idea1"},
                                     {"isRead", read},
                                     {"timestamp", "2026-01-01T00:00:00.000Z"}});
    backend_->store().commit(batch);
    return std::string(path.id());
  }
  // The message "anything" is not what gets stored; the server writes its own mention text.
  Value mention(std::string_view to, std::string_view link = "/idea/idea1") {
    return Value::Map{{"userId", to},      {"actorId", "member"},
                      {"type", "mention"}, {"message", "anything"},
                      {"link", link},      {"extraData", Value::Map{{"ideaId", "idea1"}}}};
  }
};

TEST_F(Notifications, MentionStoresTheServerBuiltTextAndQueuesItsPush) {
  // addNotification returns the new notification's id.
  auto id = ok("addNotification", mention("owner"), as("member")).string();
  auto stored = doc("notifications/" + id);
  EXPECT_EQ(stored.find("userId")->string(), "owner");
  EXPECT_EQ(stored.find("actorId")->string(), "member");
  EXPECT_EQ(stored.find("type")->string(), "mention");
  // Built from the actor's display name and the idea's stored title, not from the message sent.
  EXPECT_EQ(stored.find("message")->string(), "Member mentioned you in \"Moonshot\"");
  EXPECT_EQ(stored.find("link")->string(), "/idea/idea1");
  EXPECT_FALSE(stored.find("isRead")->boolean());
  EXPECT_EQ(stored.find("timestamp")->string().size(), 24u);  // ISO text with milliseconds

  // The push uses the fixed mention template, not the notification's text, and is queued as
  // "pending".
  auto pushes = pushesOf("owner");
  ASSERT_EQ(pushes.size(), 1u);
  const auto& push = pushes[0];
  EXPECT_EQ(push.find("fcmToken")->string(), "device-owner");
  EXPECT_EQ(push.find("notificationType")->string(), "mention");
  EXPECT_EQ(push.find("title")->string(), "💬 You Were Mentioned");
  EXPECT_EQ(push.find("body")->string(), "Someone mentioned you");
  EXPECT_EQ(push.find("tag")->string(), "mention");
  EXPECT_EQ(push.find("icon")->string(), "/icons/android-launchericon-192-192.png");
  EXPECT_EQ(push.find("badge")->string(), "/icons/android-launchericon-48-48.png");
  EXPECT_EQ(push.find("status")->string(), "pending");
  EXPECT_EQ(push.find("data")->find("notificationId")->string(), "owner");
  EXPECT_EQ(push.find("data")->find("link")->string(), "/idea/idea1");
  EXPECT_EQ(push.find("data")->find("ideaId")->string(), "idea1");
}

TEST_F(Notifications, MentionOfARecipientWithoutPushTokenQueuesNothing) {
  // Reseeds member without a push token: the notification is still stored, but no push is queued.
  seed("users/member", Value::Map{{"displayName", "Member"}});
  ok("addNotification",
     Value::Map{{"userId", "member"},
                {"actorId", "owner"},
                {"type", "mention"},
                {"message", "x"},
                {"link", "/idea/idea1"}},
     as("owner"));
  EXPECT_EQ(notificationsOf("member", "mention").size(), 1u);
  EXPECT_TRUE(pushesOf("member").empty());
}

TEST_F(Notifications, CallersMayOnlyWriteMentionsAndAdministratorsAnnouncements) {
  struct Case {
    Value data;
    std::string token;
    std::string code;
  };
  // A notification of any type from "member" to "owner", with the link "/".
  auto typed = [](std::string_view type) {
    return Value::Map{{"userId", "owner"},
                      {"actorId", "member"},
                      {"type", type},
                      {"message", "Free XP!"},
                      {"link", "/"}};
  };
  // Ordinary callers may send only mentions, to someone on the team, as themselves, with an idea
  // link; announcements need an administrator. Forbidden kinds and people give
  // "permission-denied"; a bad link or an unknown type gives "invalid-argument".
  std::vector<Case> cases = {
      {typed("new-assignment"), as("member"), "permission-denied"},
      {typed("announcement"), as("member"), "permission-denied"},
      {mention("stranger"), as("member"), "permission-denied"},  // not on the team
      {mention("owner"), as("stranger"), "permission-denied"},   // actor is not the caller
      {mention("owner", "/somewhere"), as("member"), "invalid-argument"},
      {typed("no-such-type"), as("member"), "invalid-argument"},
  };
  for (const auto& c : cases) refused("addNotification", c.data, c.token, c.code);
  // None of the refused calls stored anything for the owner.
  EXPECT_TRUE(where("notifications", "userId", "owner").empty());

  // An administrator's announcement keeps its message as sent, unlike a mention.
  auto announcement = typed("announcement");
  announcement["actorId"] = "admin";
  announcement["message"] = "Town hall: tonight";
  ok("addNotification", announcement, asAdmin("admin"));
  auto stored = notificationsOf("owner", "announcement");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].find("message")->string(), "Town hall: tonight");
  EXPECT_EQ(pushesOf("owner").at(0).find("title")->string(), "📢 City Update");
}

// The idea operations notify through the same writer, so their pushing kinds push.
TEST_F(Notifications, IdeaOperationsQueuePushesThroughAddNotification) {
  // The invitation is written through the same path, so it also queues a push to the invitee's
  // token.
  ok("inviteToIdea",
     Value::Map{{"ideaId", "idea1"}, {"inviteeId", "stranger"}, {"inviterId", "owner"}},
     as("owner"));
  ASSERT_EQ(notificationsOf("stranger", "idea-invitation").size(), 1u);
  auto pushes = pushesOf("stranger");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].find("title")->string(), "🎁 Invitation");
  EXPECT_EQ(pushes[0].find("fcmToken")->string(), "device-stranger");
}

TEST_F(Notifications, MarkOneAsReadOnlyForItsRecipient) {
  auto id = notification("member", false);
  // A caller other than the recipient is refused, and the flag stays false.
  refused("markNotificationAsRead", Value::Map{{"notificationId", id}}, as("stranger"),
          "permission-denied");
  EXPECT_FALSE(doc("notifications/" + id).find("isRead")->boolean());
  ok("markNotificationAsRead", Value::Map{{"notificationId", id}}, as("member"));
  EXPECT_TRUE(doc("notifications/" + id).find("isRead")->boolean());
  EXPECT_EQ(refused("markNotificationAsRead", Value::Map{{"notificationId", "gone"}}, as("member"),
                    "not-found"),
            "Notification not found.");
}

TEST_F(Notifications, MarkAllAsReadTouchesOnlyTheUsersUnreadOnes) {
  // Two unread and one already read for member, one unread for owner.
  auto mine = {notification("member", false), notification("member", false),
               notification("member", true)};
  auto theirs = notification("owner", false);
  // A user can mark only their own notifications.
  refused("markAllNotificationsAsRead", Value::Map{{"userId", "member"}}, as("owner"),
          "permission-denied");
  ok("markAllNotificationsAsRead", Value::Map{{"userId", "member"}}, as("member"));
  for (const auto& id : mine) EXPECT_TRUE(doc("notifications/" + id).find("isRead")->boolean());
  EXPECT_FALSE(doc("notifications/" + theirs).find("isRead")->boolean());
  // Nothing unread left: succeeds and changes nothing.
  ok("markAllNotificationsAsRead", Value::Map{{"userId", "member"}}, as("member"));
}

// The push kinds: exactly 13 types push, each with its fixed template.
TEST_F(Notifications, PushKindsAndTemplates) {
  // `pushes` says whether the kind queues a push; title, body and tag are its template, and tag
  // need not equal type, as new-assignment uses "assignment".
  struct Case {
    std::string type;
    bool pushes;
    std::string title, body, tag;
  };
  const std::vector<Case> cases = {
      {"announcement", true, "📢 City Update", "There is a new announcement in the city!",
       "announcement"},
      {"plan-proposed", true, "🚀 Team Activity", "Your team is cooking something...",
       "plan-proposed"},
      {"new-assignment", true, "✨ New Opportunity", "Something new needs your attention",
       "assignment"},
      {"help-request", true, "🆘 Team Needs You", "Someone could use your help", "help-request"},
      {"idea-joined", false, "👋 Welcome!", "You've joined something exciting", "idea-joined"},
      {"join-request", true, "🚪 Knock Knock", "Someone wants to join your idea", "join-request"},
      {"join-request-accepted", true, "✅ You're In!", "Your request was accepted", "join-accepted"},
      {"collaboration-request", true, "🤝 Collaboration", "Someone wants to work with you",
       "collaboration"},
      {"collaboration-accepted", true, "🎉 Collaboration Accepted",
       "Your collaboration proposal was accepted!", "collaboration-accepted"},
      {"mention", true, "💬 You Were Mentioned", "Someone mentioned you", "mention"},
      {"new-comment", false, "💭 New Activity", "There's a new comment on your idea", "comment"},
      {"plan-approved", true, "✅ Plan Approved", "Your execution plan got the green light!",
       "plan-approved"},
      {"plan-rejected", false, "📝 Plan Feedback", "Your execution plan needs some adjustments",
       "plan-rejected"},
      {"task-assignment-request", true, "📋 Task Request", "Someone wants to take on a task",
       "task-request"},
      {"task-assignment-approved", true, "✅ Task Approved", "Your task request was approved!",
       "task-approved"},
      {"task-assignment-rejected", false, "📝 Task Update", "Your task request needs attention",
       "task-rejected"},
      {"idea-invitation", true, "🎁 Invitation", "You've been invited to something special",
       "invitation"},
      {"invitation-accepted", false, "🎉 Invitation Accepted", "Someone accepted your invitation!",
       "invitation-accepted"},
      {"invitation-declined", false, "📝 Invitation Update", "Your invitation received a response",
       "invitation-declined"},
      {"tool-proposal", false, "🛠️ Tool Suggestion", "Someone suggested a tool for your idea",
       "tool-proposal"},
      {"collaboration-follow-up", false, "⏰ Follow-up", "Your collaboration needs attention",
       "collaboration-followup"},
      {"idea-left", false, "👋 Team Update", "Someone left your idea", "idea-left"},
      {"something-else", false, "💡 Quillmere", "You have a new update", "general"},
  };
  // Counts the pushing rows: 13 of the 23.
  int pushing = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Unknown kinds such as "something-else" fall back to the general template.
    auto entry = notify::pushTemplate(c.type);
    EXPECT_EQ(entry.title, c.title);
    EXPECT_EQ(entry.body, c.body);
    EXPECT_EQ(entry.tag, c.tag);
    EXPECT_EQ(notify::isPushEnabled(c.type), c.pushes);
    // Yields a map only for pushing kinds; its body is the template's, and the extra data and the
    // type are copied into its data.
    auto prepared = notify::preparePushNotification(backend_->store(), "member", c.type, "/x",
                                                    "The own message", {{"actorName", "Owner"}});
    EXPECT_EQ(prepared.has_value(), c.pushes);
    if (prepared) {
      ++pushing;
      EXPECT_EQ(prepared->at("body").string(), c.body);  // never the notification's message
      EXPECT_EQ(prepared->at("data").find("actorName")->string(), "Owner");
      EXPECT_EQ(prepared->at("data").find("type")->string(), c.type);
      // status is not set here; the queued push in the first test carries "pending", so it is
      // added when queued.
      EXPECT_FALSE(prepared->contains("status"));
    }
  }
  EXPECT_EQ(pushing, 13);
  // The recipient "nobody" gets no push even for a mention.
  EXPECT_FALSE(
      notify::preparePushNotification(backend_->store(), "nobody", "mention", "/", "", {}));
}

}  // namespace
}  // namespace quillmere::testing
