// Writing to the team chat, the city chat and announcements: who may, what is
// stored (cleaned text, server time, reply fields read from the store), who
// is notified, and the rate limits.
#include <gtest/gtest.h>

#include "team_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// These two 32-character upload ids are seeded in SetUp, one uploaded by the owner and one by the
// member. The refusal test attaches each one to check that a message may carry only the sender's
// own upload.
const std::string kOwnersFile = "0123456789abcdef0123456789abcdef";
const std::string kMembersFile = "fedcba9876543210fedcba9876543210";

// Builds on the team world with two stored uploads and one existing message, m1, that later
// messages can reply to.
class Chat : public TeamWorld {
 protected:
  void SetUp() override {
    TeamWorld::SetUp();
    // Each upload starts with "claimed" set to false, so a successful attachment can be seen to
    // flip it to true.
    for (const auto& [id, uploader] : {std::pair{kOwnersFile, "owner"}, {kMembersFile, "member"}}) {
      seed("storedFiles/" + id, Value::Map{{"hash", std::string(64, 'a')},
                                           {"type", "application/pdf"},
                                           {"size", 10},
                                           {"uploadedBy", uploader},
                                           {"uploadedAt", 0},
                                           {"claimed", false}});
    }
    // This is the reply target. A reply is expected to copy its text and its userId from here, not
    // from anything in the caller's payload.
    seed("ideas/idea1/messages/m1", Value::Map{{"text", "Original words"}, {"userId", "owner"}});
  }
  // Builds a sendTeamMessage payload. The fixed keys are written after the extras, so an extra
  // named ideaId, userId or text is overwritten. The text may be empty for a message that only
  // carries an attachment.
  static Value message(std::string_view uid, std::string_view text, Value::Map extra = {}) {
    extra["ideaId"] = "idea1";
    extra["userId"] = uid;
    extra["text"] = text;
    return extra;
  }
  // Looks up the stored copy by the "id" field of the send result, so it needs a send that
  // succeeded.
  Value stored(const Value& sent) {
    return doc("ideas/idea1/messages/" + sent.find("id")->string());
  }
};

// The text is trimmed, its tags are stripped and "&" is escaped, while the mentions stay as typed.
// The owner is named twice with different case and gets one notification. The editor is on the
// team and is notified. The stranger is not on the team, and the member is the sender, so neither
// is notified.
TEST_F(Chat, TeamMessageIsCleanedStampedAndNotifiesOnlyMentionedTeamMembers) {
  auto sent = ok("sendTeamMessage",
                 message("member", "  <b>Ship</b> it & @Owner, @owner @Stranger @Member @Editor! ",
                         {{"replyToMessageId", "m1"}}),
                 as("member"));
  auto stored_message = stored(sent);
  EXPECT_EQ(stored_message.find("text")->string(),
            "Ship it &amp; @Owner, @owner @Stranger @Member @Editor!");
  EXPECT_EQ(stored_message.find("userId")->string(), "member");
  EXPECT_EQ(stored_message.find("type")->string(), "user");
  // The team chat stamps its messages with a server time string ending in "Z", while the city chat
  // stores a timestamp value.
  EXPECT_TRUE(stored_message.find("timestamp")->string().ends_with("Z"));
  EXPECT_EQ(stored_message.find("replyToMessageText")->string(), "Original words");
  EXPECT_EQ(stored_message.find("replyToMessageSenderId")->string(), "owner");

  auto to_owner = notificationsOf("owner", "mention");
  ASSERT_EQ(to_owner.size(), 1u);  // mentioned twice, notified once
  // The notification names the sender by display name and the idea by its title, and it links to
  // the idea page.
  EXPECT_EQ(to_owner[0].find("message")->string(), "Member mentioned you in \"Moonshot\"");
  EXPECT_EQ(to_owner[0].find("link")->string(), "/idea/idea1");
  EXPECT_EQ(notificationsOf("editor", "mention").size(), 1u);
  EXPECT_TRUE(notificationsOf("stranger", "mention").empty());  // not on the team
  EXPECT_TRUE(notificationsOf("member", "mention").empty());    // the sender
}

TEST_F(Chat, TeamMessageRefusals) {
  struct Case {
    std::string why;
    Value data;
    std::string token;
    std::string code;
  };
  // Builds a payload that only carries an attachment. The URL picks the case: an inline data URL,
  // another user's upload, or an id that has no stored file.
  auto attachment = [](const std::string& url) {
    return Value::Map{{"attachment", Value::Map{{"name", "a.pdf"}, {"downloadUrl", url}}}};
  };
  for (const auto& c : std::vector<Case>{
           {"outsider", message("other", "hi"), as("other"), "permission-denied"},
           {"guest", message("guest", "hi"), asGuest("guest"), "permission-denied"},
           {"signed out", message("member", "hi"), std::string(kSignedOut), "permission-denied"},
           {"in another's name", message("owner", "hi"), as("member"), "permission-denied"},
           {"blank without a file", message("member", "   "), as("member"), "invalid-argument"},
           {"only markup", message("member", "<i></i>"), as("member"), "invalid-argument"},
           {"too long", message("member", std::string(5001, 'x')), as("member"),
            "invalid-argument"},
           {"inline data", message("member", "", attachment("data:application/pdf;base64,AA")),
            as("member"), "invalid-argument"},
           {"someone else's upload", message("member", "", attachment("/v1/files/" + kOwnersFile)),
            as("member"), "permission-denied"},
           {"unknown upload",
            message("member", "", attachment("/v1/files/" + std::string(32, 'b'))), as("member"),
            "not-found"},
           {"reply to nothing", message("member", "hi", {{"replyToMessageId", "gone"}}),
            as("member"), "not-found"}}) {
    // The refused helper is given the expected code, and HasFailure then labels any failure so far
    // with this case's reason.
    refused("sendTeamMessage", c.data, c.token, c.code);
    EXPECT_FALSE(HasFailure()) << c.why;
  }
  // m1 was seeded without an ideaId field, so this query does not count it. Zero therefore means
  // that none of the refused sends stored a message.
  EXPECT_EQ(where("ideas/idea1/messages", "ideaId", "idea1").size(), 0u);

  // Blank text is accepted because the attachment is the sender's own upload that has not been
  // claimed yet.
  auto with_file = ok("sendTeamMessage",
                      message("member", "", attachment("/v1/files/" + kMembersFile)), as("member"));
  EXPECT_EQ(stored(with_file).find("attachment")->find("downloadUrl")->string(),
            "/v1/files/" + kMembersFile);
  EXPECT_TRUE(doc("storedFiles/" + kMembersFile).find("claimed")->boolean());
}

// Thirty sends pass and the thirty-first is refused. The owner can still send afterwards, which
// shows that the limit is counted per account.
TEST_F(Chat, TeamChatAllowsThirtyMessagesAMinute) {
  for (int i = 0; i < 30; ++i) ok("sendTeamMessage", message("editor", "n"), as("editor"));
  EXPECT_EQ(refused("sendTeamMessage", message("editor", "n"), as("editor"), "resource-exhausted"),
            "Too many messages sent. Please wait a moment.");
  ok("sendTeamMessage", message("owner", "n"), as("owner"));  // per account
}

// The guest is refused. Tags are stripped and quotes are escaped as &quot;. A text of 1001
// characters is refused, and the limit is twenty messages a minute per account.
TEST_F(Chat, CityChatIsForAccountsTwentyAMinuteWithServerTime) {
  Value hello = Value::Map{{"userId", "guest"}, {"text", "hello"}};
  refused("sendCityMessage", hello, asGuest("guest"), "permission-denied");
  auto sent = ok("sendCityMessage", Value::Map{{"userId", "member"}, {"text", "<p>Hi</p> \"all\""}},
                 as("member"));
  auto stored_message = doc("global-chat/" + sent.find("id")->string());
  EXPECT_EQ(stored_message.find("text")->string(), "Hi &quot;all&quot;");
  EXPECT_EQ(stored_message.find("timestamp")->type(), Value::Type::kTimestamp);
  refused("sendCityMessage", Value::Map{{"userId", "editor"}, {"text", std::string(1001, 'x')}},
          as("editor"), "invalid-argument");
  // The loop starts at 1 because the "<p>Hi</p>" send above already counts against the member.
  // Nineteen more sends make twenty, so the next one is refused. The editor's oversized message is
  // not part of the member's count.
  for (int i = 1; i < 20; ++i) {
    ok("sendCityMessage", Value::Map{{"userId", "member"}, {"text", "m"}}, as("member"));
  }
  EXPECT_EQ(refused("sendCityMessage", Value::Map{{"userId", "member"}, {"text", "m"}},
                    as("member"), "resource-exhausted"),
            "Too many messages sent. Please wait a moment.");
}

TEST_F(Chat, AnnouncementReachesItsAudienceAndTheCityChat) {
  // Making the owner an "ic" lets the targeted announcement further down reach the owner but not
  // the member.
  auto profile = doc("users/owner").map();
  profile["role"] = "ic";
  seed("users/owner", profile);
  Value announce = Value::Map{{"title", "Power cut"},
                              {"message", "Save your work."},
                              {"priority", "urgent"},
                              {"createdBy", "admin"}};
  // An account that is not an admin may not announce, even when it names itself as createdBy.
  refused(
      "createAnnouncement",
      Value::Map{{"title", "T"}, {"message", "M"}, {"priority", "urgent"}, {"createdBy", "member"}},
      as("member"), "permission-denied");
  auto id = ok("createAnnouncement", announce, asAdmin("admin")).string();

  // Each signed-up account gets exactly one notification, with the title and message joined by ":
  // " and a link to "/". The guest gets none. A push is checked only for the member.
  for (const char* uid : {"owner", "member", "editor", "stranger", "admin", "other"}) {
    auto sent = notificationsOf(uid, "announcement");
    ASSERT_EQ(sent.size(), 1u) << uid;
    EXPECT_EQ(sent[0].find("message")->string(), "Power cut: Save your work.");
    EXPECT_EQ(sent[0].find("link")->string(), "/");
  }
  EXPECT_TRUE(notificationsOf("guest", "announcement").empty());
  EXPECT_EQ(pushesOf("member").size(), 1u);
  auto entries = where("global-chat", "announcementId", id);
  ASSERT_EQ(entries.size(), 1u);
  // The city chat copy puts an emoji before the title, shows the title in bold above the message,
  // and posts it as the "system" user with a store timestamp.
  EXPECT_EQ(entries[0].find("text")->string(), "📢 **Power cut**\n\nSave your work.");
  EXPECT_EQ(entries[0].find("userId")->string(), "system");
  EXPECT_EQ(entries[0].find("timestamp")->type(), Value::Type::kTimestamp);

  // Targets the announcement at "ic" accounts, so the owner's count rises to 2 and the member's
  // stays at 1.
  auto to_ics = announce.map();
  to_ics["targetAudience"] = "ic";
  to_ics["title"] = "ICs";
  ok("createAnnouncement", to_ics, asAdmin("admin"));
  EXPECT_EQ(notificationsOf("owner", "announcement").size(), 2u);
  EXPECT_EQ(notificationsOf("member", "announcement").size(), 1u);
}

TEST_F(Chat, ActiveAnnouncementsListPinnedFirstAndHideExpiredOnes) {
  // Creates an announcement and returns its id. An empty expires string leaves expiresAt out, so
  // the announcement never lapses.
  auto create = [&](std::string title, bool pinned, std::string expires = {}) {
    Value::Map data{{"title", title},
                    {"message", "m"},
                    {"priority", "normal"},
                    {"createdBy", "admin"},
                    {"isPinned", pinned}};
    if (!expires.empty()) data["expiresAt"] = expires;
    return ok("createAnnouncement", data, asAdmin("admin")).string();
  };
  create("old pinned", true);
  // The plain announcement expires far in the future and is listed. The expired one lies in the
  // past and is hidden even though it is pinned.
  create("plain", false, "2999-01-01T00:00:00.000Z");
  create("expired", true, "2001-01-01T00:00:00.000Z");
  auto newest_pinned = create("new pinned", true);
  std::vector<std::string> titles;
  auto listed = ok("getActiveAnnouncements", Value::Map{}, as("member"));
  for (const auto& a : listed.list()) titles.push_back(a.find("title")->string());
  // Pinned announcements come first, with the newer ahead of the older, then unpinned ones. The
  // expired one is absent.
  EXPECT_EQ(titles, (std::vector<std::string>{"new pinned", "old pinned", "plain"}));

  // Unpins and then deletes the newest announcement, which leaves "old pinned" and "plain" in the
  // list.
  ok("toggleAnnouncementPin", Value::Map{{"announcementId", newest_pinned}, {"isPinned", false}},
     asAdmin("admin"));
  ok("deleteAnnouncement", Value::Map{{"announcementId", newest_pinned}}, asAdmin("admin"));
  EXPECT_EQ(ok("getActiveAnnouncements", Value::Map{}, as("member")).list().size(), 2u);
}

}  // namespace
}  // namespace quillmere::testing
