// Comments, the team chat's pin, stars, reactions and typing, and resources.
#include <gtest/gtest.h>

#include "team_world.h"

namespace quillmere::testing {
namespace {

using store::Value;

// Adds payload helpers for comments on idea1 and for actions on its chat message m1.
class Discussion : public TeamWorld {
 protected:
  // The payload claims a display name and avatar that the server must ignore: the stored comment
  // takes both from the caller's profile. The default text has padding so that trimming can be
  // seen.
  Value comment(std::string_view uid, std::string_view text = "  Great idea!  ") {
    return Value::Map{{"ideaId", "idea1"},
                      {"userId", uid},
                      {"userDisplayName", "Somebody Else"},
                      {"userAvatarUrl", "/fake.png"},
                      {"text", text}};
  }
  // The same payload serves reactions, stars and pins. The emoji key is left out when empty, so
  // stars and pins send none.
  Value chat(std::string_view uid, std::string_view emoji = {}) {
    Value::Map data{{"ideaId", "idea1"}, {"messageId", "m1"}, {"userId", uid}};
    if (!emoji.empty()) data["emoji"] = emoji;
    return data;
  }
  // Collects every comment on idea1 by its ideaId field.
  std::vector<Value> comments() { return where("ideas/idea1/comments", "ideaId", "idea1"); }
};

// The stranger comments on the owner's idea. The comment is stored trimmed, with the name and
// avatar from the stranger's profile and a server timestamp. The stranger earns 5 XP, and the
// owner gets one "new-comment" notification but no push.
TEST_F(Discussion, CommentOnAnotherOwnersIdeaStoresAwardsAndNotifiesWithoutPush) {
  ok("addComment", comment("stranger"), as("stranger"));
  auto stored = comments();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].find("text")->string(), "Great idea!");
  EXPECT_EQ(stored[0].find("userDisplayName")->string(), "Stranger");  // from the profile
  EXPECT_EQ(stored[0].find("userAvatarUrl")->string(), "/avatars/stranger.svg");
  EXPECT_EQ(stored[0].find("timestamp")->type(), Value::Type::kTimestamp);
  EXPECT_EQ(number(doc("users/stranger"), "xp"), 5);
  auto sent = notificationsOf("owner", "new-comment");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].find("message")->string(), "Stranger left feedback on your idea \"Moonshot\".");
  EXPECT_TRUE(pushesOf("owner").empty());  // "new-comment" does not push
}

TEST_F(Discussion, CommentOnOnesOwnIdeaAwardsButNotifiesNobody) {
  ok("addComment", comment("owner"), as("owner"));
  EXPECT_EQ(number(doc("users/owner"), "xp"), 5);
  // This queries every notification for the owner, not only "new-comment" ones, so a comment on
  // one's own idea notifies nobody at all.
  EXPECT_TRUE(where("notifications", "userId", "owner").empty());
}

TEST_F(Discussion, CommentsAreRefusedToRestrictedGuestsAndOnHiddenIdeas) {
  // Replaces the stranger's whole profile with one that sets both the isRestricted flag and a
  // "comment" entry in restrictions. The refusal then carries its own message.
  seed("users/stranger", Value::Map{{"displayName", "Stranger"},
                                    {"isRestricted", true},
                                    {"restrictions", Value::List{"comment"}}});
  EXPECT_EQ(refused("addComment", comment("stranger"), as("stranger"), "permission-denied"),
            "Your account is restricted from commenting.");
  refused("addComment", comment("guest"), asGuest("guest"), "permission-denied");
  // Whitespace-only text is refused as invalid while the idea is still public.
  refused("addComment", comment("other", "   "), as("other"), "invalid-argument");
  auto idea = doc("ideas/idea1").map();
  idea["visibility"] = "private";
  // Once the idea is private, an outsider's comment is refused. Nothing from any of these calls is
  // stored, and "other" earns no XP.
  seed("ideas/idea1", idea);
  refused("addComment", comment("other"), as("other"), "permission-denied");
  EXPECT_TRUE(comments().empty());
  EXPECT_EQ(number(doc("users/other"), "xp"), 0);
}

TEST_F(Discussion, ReactionsToggleAndAnEmptyEmojiIsRemoved) {
  // Reseeds m1 with only a text, so no sender is involved in the reactions.
  seed("ideas/idea1/messages/m1", Value::Map{{"text", "Hello"}});
  // Two users add the same emoji, which gives a list of 2. When each toggles again, the emoji key
  // itself is removed, leaving an empty reactions map rather than an empty list.
  ok("toggleMessageReaction", chat("member", "👍"), as("member"));
  ok("toggleMessageReaction", chat("owner", "👍"), as("owner"));
  auto reactions = *doc("ideas/idea1/messages/m1").find("reactions");
  EXPECT_EQ(reactions.find("👍")->list().size(), 2u);
  ok("toggleMessageReaction", chat("member", "👍"), as("member"));
  ok("toggleMessageReaction", chat("owner", "👍"), as("owner"));
  EXPECT_TRUE(doc("ideas/idea1/messages/m1").find("reactions")->map().empty());
  // The stranger is not on the team and may not react. A missing message is refused as not-found
  // with its own message.
  refused("toggleMessageReaction", chat("stranger", "👍"), as("stranger"), "permission-denied");
  EXPECT_EQ(
      refused("toggleMessageReaction",
              Value::Map{
                  {"ideaId", "idea1"}, {"messageId", "gone"}, {"emoji", "👍"}, {"userId", "member"}},
              as("member"), "not-found"),
      "Message does not exist!");
}

TEST_F(Discussion, StarsToggleAndPinningLogsActivityOnlyForAnExistingMessage) {
  seed("ideas/idea1/messages/m1", Value::Map{{"text", "Pin me"}});
  // Starring toggles: the first call adds the member to starredBy and the second call removes
  // them.
  ok("toggleMessageStar", chat("member"), as("member"));
  EXPECT_TRUE(contains(doc("ideas/idea1/messages/m1"), "starredBy", "member"));
  ok("toggleMessageStar", chat("member"), as("member"));
  EXPECT_FALSE(contains(doc("ideas/idea1/messages/m1"), "starredBy", "member"));

  // The member is refused and the editor succeeds, so pinning needs more than team membership.
  refused("setPinnedMessage", chat("member"), as("member"), "permission-denied");
  ok("setPinnedMessage", chat("editor"), as("editor"));
  EXPECT_EQ(doc("ideas/idea1").find("pinnedMessageId")->string(), "m1");
  // Pinning a message that exists logs one "comment" activity entry that holds the message text
  // and isPinned set to true.
  auto activity = where("ideas/idea1/activity", "type", "comment");
  ASSERT_EQ(activity.size(), 1u);
  EXPECT_EQ(activity[0].find("payload")->find("text")->string(), "Pin me");
  EXPECT_TRUE(activity[0].find("payload")->find("isPinned")->boolean());

  // Pinning an id with no message behind it still stores the id, but it adds no activity, so the
  // count stays at 1.
  ok("setPinnedMessage",
     Value::Map{{"ideaId", "idea1"}, {"messageId", "deleted"}, {"userId", "owner"}}, as("owner"));
  EXPECT_EQ(doc("ideas/idea1").find("pinnedMessageId")->string(), "deleted");
  EXPECT_EQ(where("ideas/idea1/activity", "type", "comment").size(), 1u);
  // A null messageId clears the pin and is stored as null. This payload carries no userId.
  ok("setPinnedMessage", Value::Map{{"ideaId", "idea1"}, {"messageId", nullptr}}, as("owner"));
  EXPECT_TRUE(doc("ideas/idea1").find("pinnedMessageId")->isNull());
}

TEST_F(Discussion, TypingStatusIsWrittenAndClearedForTheCallerOnly) {
  ok("setTypingStatus",
     Value::Map{{"ideaId", "idea1"}, {"userId", "member"}, {"displayName", "Someone"}},
     as("member"));
  auto typing = doc("ideas/idea1/typingUsers/member");
  // The display name comes from the caller's profile ("Member"), not from the "Someone" that was
  // sent, and lastTyped is a server timestamp.
  EXPECT_EQ(typing.find("displayName")->string(), "Member");
  EXPECT_EQ(typing.find("lastTyped")->type(), Value::Type::kTimestamp);
  // Only the user whose typing entry it is may clear it. The owner is refused for the member's
  // entry.
  refused("clearTypingStatus", Value::Map{{"ideaId", "idea1"}, {"userId", "member"}}, as("owner"),
          "permission-denied");
  ok("clearTypingStatus", Value::Map{{"ideaId", "idea1"}, {"userId", "member"}}, as("member"));
  EXPECT_FALSE(read("ideas/idea1/typingUsers/member"));
  // The stranger is not on the team and may not set a typing status.
  refused("setTypingStatus", Value::Map{{"ideaId", "idea1"}, {"userId", "stranger"}},
          as("stranger"), "permission-denied");
}

TEST_F(Discussion, ResourcesAreAddedWithoutEmptyFieldsAndChangedByEditorsOrTheirAdder) {
  // A null price is left out of the stored resource, while the empty upvotes list is kept. The
  // ideaId, the adder and a createdAt timestamp are set on the stored resource.
  auto id = ok("addResource",
               Value::Map{{"ideaId", "idea1"},
                          {"resource", Value::Map{{"name", "Figma"},
                                                  {"url", "https://figma.example"},
                                                  {"description", "Design tool"},
                                                  {"category", "Design"},
                                                  {"addedBy", "editor"},
                                                  {"upvotes", Value::List{}},
                                                  {"source", "user"},
                                                  {"price", nullptr}}}},
               as("editor"))
                .string();
  auto path = "ideas/idea1/resources/" + id;
  auto stored = doc(path);
  EXPECT_FALSE(stored.find("price"));
  EXPECT_EQ(stored.find("ideaId")->string(), "idea1");
  EXPECT_EQ(stored.find("addedBy")->string(), "editor");
  EXPECT_EQ(stored.find("createdAt")->type(), Value::Type::kTimestamp);
  EXPECT_TRUE(stored.find("upvotes")->list().empty());

  // Each resource here is refused by the editor with the given code. The cases are a missing url,
  // an unknown category, upvotes already filled in at creation, an addedBy other than the caller,
  // javascript: or data: URLs, and an unsafe imageUrl.
  const std::vector<std::pair<Value::Map, std::string>> bad = {
      {{{"name", "x"}}, "invalid-argument"},  // no url
      {{{"name", "x"}, {"url", "https://x.example"}, {"category", "Nope"}}, "invalid-argument"},
      {{{"name", "x"}, {"url", "https://x.example"}, {"upvotes", Value::List{"a"}}},
       "invalid-argument"},
      {{{"name", "x"}, {"url", "https://x.example"}, {"addedBy", "owner"}}, "permission-denied"},
      {{{"name", "x"}, {"url", "javascript:alert(1)"}}, "invalid-argument"},
      {{{"name", "x"}, {"url", "data:text/html,<script>alert(1)</script>"}}, "invalid-argument"},
      {{{"name", "x"}, {"url", "https://x.example"}, {"imageUrl", "javascript:alert(1)"}},
       "invalid-argument"},
  };
  for (const auto& [resource, code] : bad) {
    refused("addResource", Value::Map{{"ideaId", "idea1"}, {"resource", resource}}, as("editor"),
            code);
  }
  // The member is on the team but is not an editor, so the member may not add a resource.
  refused("addResource",
          Value::Map{{"ideaId", "idea1"},
                     {"resource", Value::Map{{"name", "x"}, {"url", "https://x.example"}}}},
          as("member"), "permission-denied");

  // The owner may edit a resource the editor added, and the member may not. An unsafe URL in an
  // edit is refused, and the stored url is left unchanged.
  ok("updateResource",
     Value::Map{
         {"ideaId", "idea1"}, {"resourceId", id}, {"fields", Value::Map{{"name", "Figma 2"}}}},
     as("owner"));
  EXPECT_EQ(doc(path).find("name")->string(), "Figma 2");
  refused(
      "updateResource",
      Value::Map{{"ideaId", "idea1"}, {"resourceId", id}, {"fields", Value::Map{{"name", "x"}}}},
      as("member"), "permission-denied");
  refused("updateResource",
          Value::Map{{"ideaId", "idea1"},
                     {"resourceId", id},
                     {"fields", Value::Map{{"url", "javascript:alert(1)"}}}},
          as("owner"), "invalid-argument");
  EXPECT_EQ(doc(path).find("url")->string(), "https://figma.example");

  // Each call toggles the caller in upvotes: the first adds the member and the second removes
  // them.
  ok("toggleResourceUpvote",
     Value::Map{{"ideaId", "idea1"}, {"resourceId", id}, {"userId", "member"}}, as("member"));
  EXPECT_TRUE(contains(doc(path), "upvotes", "member"));
  ok("toggleResourceUpvote",
     Value::Map{{"ideaId", "idea1"}, {"resourceId", id}, {"userId", "member"}}, as("member"));
  EXPECT_FALSE(contains(doc(path), "upvotes", "member"));

  // The adder, demoted from editor but still on the team, may still delete it.
  auto idea = doc("ideas/idea1").map();
  // Emptying editorIds demotes the editor but keeps them on the team. The delete then succeeds
  // only because they added the resource.
  idea["editorIds"] = Value::List{};
  seed("ideas/idea1", idea);
  ok("deleteResource", Value::Map{{"ideaId", "idea1"}, {"resourceId", id}}, as("editor"));
  EXPECT_FALSE(read(path));
}

// Adds helpers for creating resources, bulk-delete payloads, and the switch that opens the
// resource library to outsiders.
class ResourceLibrary : public Discussion {
 protected:
  // Adds a minimal resource with only a name and url as the given user, and returns its new id.
  std::string addAs(std::string_view uid, std::string_view name) {
    return ok("addResource",
              Value::Map{{"ideaId", "idea1"},
                         {"resource", Value::Map{{"name", name}, {"url", "https://x.example"}}}},
              as(uid))
        .string();
  }
  Value bulk(const Value::List& ids) {
    return Value::Map{{"ideaId", "idea1"}, {"resourceIds", ids}};
  }
  bool exists(const std::string& id) { return read("ideas/idea1/resources/" + id).has_value(); }
  // Replaces the whole researchLabVisibility map, so the analysis and executionPreparation
  // switches are always set to false here.
  void setLibraryOpen(bool open) {
    auto idea = doc("ideas/idea1").map();
    idea["researchLabVisibility"] =
        Value::Map{{"analysis", false}, {"executionPreparation", false}, {"resourceLibrary", open}};
    seed("ideas/idea1", idea);
  }
};

TEST_F(ResourceLibrary, BulkDeleteRemovesEveryNamedResourceInOneCallSkippingOnesAlreadyGone) {
  auto a = addAs("owner", "A");
  auto b = addAs("editor", "B");
  auto kept = addAs("owner", "Kept");
  // From the ids {a, b, a, "gone"}, the duplicate a is removed once and "gone" is skipped, so the
  // count returned is 2. An empty list returns 0.
  auto removed = ok("deleteResources", bulk({a, b, a, "gone"}), as("editor"));
  EXPECT_EQ(removed.number(), 2);
  EXPECT_FALSE(exists(a));
  EXPECT_FALSE(exists(b));
  EXPECT_TRUE(exists(kept));
  EXPECT_EQ(ok("deleteResources", bulk({}), as("owner")).number(), 0);
}

TEST_F(ResourceLibrary, BulkDeleteIsRefusedWholeWhenAnyResourceIsNotTheCallersToRemove) {
  auto owners = addAs("owner", "Owner's");
  auto editors = addAs("editor", "Editor's");
  // Demoted but still on the team: the former editor may remove only what they added.
  auto idea = doc("ideas/idea1").map();
  idea["editorIds"] = Value::List{};
  seed("ideas/idea1", idea);
  // The demoted editor asks for their own resource plus the owner's. The whole call is refused and
  // both resources remain.
  refused("deleteResources", bulk({editors, owners}), as("editor"), "permission-denied");
  EXPECT_TRUE(exists(editors));  // nothing of a refused call is written
  EXPECT_TRUE(exists(owners));
  EXPECT_EQ(ok("deleteResources", bulk({editors}), as("editor")).number(), 1);

  // The member is on the team but is neither an editor nor the adder, and the stranger is not on
  // the team. Both are refused.
  const std::vector<std::pair<std::string, std::string>> callers = {
      {"member", "permission-denied"},
      {"stranger", "permission-denied"},
  };
  for (const auto& [uid, code] : callers) {
    refused("deleteResources", bulk({owners}), as(uid), code);
  }
  refused("deleteResources", bulk({owners}), asGuest("guest"), "permission-denied");
  // A resourceIds value that is a string rather than a list is invalid, and so is an id containing
  // "/".
  refused("deleteResources", Value::Map{{"ideaId", "idea1"}, {"resourceIds", "x"}}, as("owner"),
          "invalid-argument");
  refused("deleteResources", bulk({"a/b"}), as("owner"), "invalid-argument");
  EXPECT_TRUE(exists(owners));
  // An admin may remove a resource that someone else added.
  EXPECT_EQ(ok("deleteResources", bulk({owners}), asAdmin("admin")).number(), 1);
}

TEST_F(ResourceLibrary, OutsidersUpvoteOnlyWhileTheLibraryIsOpenToThemAndGuestsNever) {
  auto id = addAs("owner", "Figma");
  auto path = "ideas/idea1/resources/" + id;
  auto upvote = [&](std::string_view uid) {
    return Value::Map{{"ideaId", "idea1"}, {"resourceId", id}, {"userId", uid}};
  };
  setLibraryOpen(false);
  // While the library is closed, the stranger is refused but a team member may still upvote.
  refused("toggleResourceUpvote", upvote("stranger"), as("stranger"), "permission-denied");
  ok("toggleResourceUpvote", upvote("member"), as("member"));  // the team always
  setLibraryOpen(true);
  // The stranger toggles three times: on, off, then on. That leaves the stranger in upvotes once,
  // beside the member.
  ok("toggleResourceUpvote", upvote("stranger"), as("stranger"));
  ok("toggleResourceUpvote", upvote("stranger"), as("stranger"));
  ok("toggleResourceUpvote", upvote("stranger"), as("stranger"));
  EXPECT_TRUE(contains(doc(path), "upvotes", "stranger"));
  EXPECT_EQ(doc(path).find("upvotes")->list().size(), 2u);  // member and stranger, once each
  // The guest is refused even while the library is open, and the stranger may not vote in the
  // member's name.
  refused("toggleResourceUpvote", upvote("guest"), asGuest("guest"), "permission-denied");
  refused("toggleResourceUpvote", upvote("member"), as("stranger"), "permission-denied");
  // A private idea is closed to outsiders whatever the switch says.
  auto idea = doc("ideas/idea1").map();
  // Making the idea private shuts outsiders out even though the library switch is still open.
  idea["visibility"] = "private";
  seed("ideas/idea1", idea);
  refused("toggleResourceUpvote", upvote("other"), as("other"), "permission-denied");
}

}  // namespace
}  // namespace quillmere::testing
