// Public comments on an idea, and the team chat's pin, stars, reactions and
// typing indicator.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "city/activity_log.h"
#include "core/discussion/discussion_operations.h"
#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/side_effects.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core {
namespace discussion {
namespace {

using namespace ops_support;
using store::Value;
namespace NT = vocab::NotificationType;

// Limits are in bytes of the argument text. kCommentXp is the experience given for each comment.
constexpr std::size_t kMaxComment = 5000;
constexpr std::size_t kMaxName = 200;
constexpr std::size_t kMaxAvatarUrl = 2048;
constexpr std::size_t kMaxEmoji = 64;
constexpr int kCommentXp = 5;

store::CollectionPath below(std::string_view idea_id, std::string_view collection) {
  return ideas::ideaPath(idea_id).collection(collection);
}

// Trims only ASCII space, tab, CR and LF; an all-blank input yields an empty string.
std::string trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Checks run in this order: arguments, non-empty trimmed text, caller is userId, active account,
// no comment restriction, idea exists and is visible to the caller. Any failure throws before
// anything is written.
Value addComment(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId", "userDisplayName", "userAvatarUrl", "text"});
  auto idea_id = args.id("ideaId");
  auto uid = args.id("userId");
  auto given_name = args.optionalText("userDisplayName", kMaxName).value_or("");
  auto given_avatar = args.optionalText("userAvatarUrl", kMaxAvatarUrl).value_or("");
  auto text = trimmed(args.text("text", kMaxComment));
  if (text.empty()) throwInvalid("\"text\" is required.");
  requireSelf(ctx.caller, uid);
  auto me = requireActiveAccount(ctx);
  requireNotRestricted(me, vocab::UserRestriction::Comment);
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  requireMaySeeIdea(ctx.caller, idea.data);

  // The author is shown as their profile says, not as the call claims.
  auto name = me.exists ? me.displayName() : given_name;
  auto avatar = me.exists ? textField(me.data, "avatarUrl") : given_avatar;
  // The experience award and the new comment are written in one transaction, so neither lands
  // without the other.
  ctx.store.runTransaction([&](store::Transaction& tx) {
    ctx.effects.awardXp(tx, {XpAward{uid, kCommentXp}});
    tx.add(below(idea_id, "comments"),
           Value::Map{{"ideaId", idea_id},
                      {"userId", uid},
                      {"userDisplayName", name},
                      {"userAvatarUrl", avatar},
                      {"text", text}},
           {store::FieldTransform::serverTimestamp("timestamp")});
  });
  auto owner = textField(idea.data, "icUserId");
  // No notification goes out when the idea has no owner or the owner comments on their own idea.
  // It is sent only after the comment has been committed.
  if (!owner.empty() && owner != uid) {
    runSideEffect("Failed to notify the idea's owner of a comment", [&] {
      ctx.effects.addNotification(
          ctx, {owner, uid, std::string(NT::NewComment),
                name + " left feedback on your idea " + ideas::quotedTitle(idea.data) + ".",
                ideas::ideaLink(idea_id)});
    });
  }
  return Value();
}

// An absent messageId stores a null pinnedMessageId, which clears the pin. The message is not read
// before it is pinned.
Value setPinnedMessage(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "messageId", "userId"});
  auto idea_id = args.id("ideaId");
  auto message_id = args.optionalId("messageId");
  auto uid = args.optionalId("userId");
  // userId is optional; when it is given, it must be the caller.
  if (uid) requireSelf(ctx.caller, *uid);
  requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  requireOwnerOrEditor(ctx.caller, idea.data);

  store::WriteBatch batch;
  batch.update(idea.path,
               {store::FieldUpdate("pinnedMessageId", message_id ? Value(*message_id) : Value())});
  ctx.store.commit(batch);

  // Activity is logged only when both messageId and userId were given and the message exists.
  // Errors here are caught and only logged, so the committed pin stays.
  if (message_id && uid) {
    try {
      auto message = ctx.store.get(below(idea_id, "messages").document(*message_id));
      if (message) {
        city::logCommentActivity(ctx.store, idea_id, *uid,
                                 {*message_id, textField(message->data, "text"), true});
      }
    } catch (const std::exception& error) {
      spdlog::warn("discussion: logging the pin activity failed: {}", error.what());
    }
  }
  return Value();
}

// Pairs the message's path with its snapshot so callers can write to the path even when the
// message is missing.
struct ChatMessage {
  store::DocumentPath path;
  std::optional<store::Document> message;  // nullopt when it does not exist
};

// The chat message named by the arguments, after the team check.
ChatMessage chatMessage(const ops::CallContext& ctx, const Arguments& args) {
  auto idea_id = args.id("ideaId");
  auto message_id = args.id("messageId");
  requireSelf(ctx.caller, args.id("userId"));
  requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  requireMember(ctx.caller, idea.data);
  auto path = below(idea_id, "messages").document(message_id);
  auto message = ctx.store.get(path);
  return {std::move(path), std::move(message)};
}

// A missing message is a silent no-op. Whether to remove or add the caller is decided from the
// snapshot read just before the write.
Value toggleMessageStar(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "messageId", "userId"});
  auto [path, message] = chatMessage(ctx, args);
  if (!message) return Value();
  Value uid(ctx.caller.uid);
  store::WriteBatch batch;
  batch.update(path, {},
               {listContains(message->data, "starredBy", ctx.caller.uid)
                    ? store::FieldTransform::arrayRemove("starredBy", {uid})
                    : store::FieldTransform::arrayUnion("starredBy", {uid})});
  ctx.store.commit(batch);
  return Value();
}

// emoji is read before chatMessage runs its team checks. Unlike starring, a missing message throws
// not-found here.
Value toggleMessageReaction(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "messageId", "emoji", "userId"});
  auto emoji = args.text("emoji", kMaxEmoji);
  auto path = chatMessage(ctx, args).path;
  const auto& uid = ctx.caller.uid;
  // The message is re-read inside the transaction, so the toggle works on its current reactions,
  // and the whole map is written back.
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto message = tx.get(path);
    if (!message) throwNotFound("Message does not exist!");
    Value::Map reactions;
    // A stored "reactions" value that is not a map is treated as empty and overwritten.
    if (const auto* stored = message->data.find("reactions"); stored && stored->isMap()) {
      reactions = stored->map();
    }
    Value::List reactors;
    if (auto found = reactions.find(emoji); found != reactions.end() && found->second.isList()) {
      reactors = found->second.list();
    }
    auto mine = std::find(reactors.begin(), reactors.end(), Value(uid));
    if (mine != reactors.end()) {
      reactors.erase(mine);
    } else {
      reactors.emplace_back(uid);
    }
    // Example: one emoji key held [a]; a toggles, the list becomes empty, and the key is erased
    // rather than kept as [].
    if (reactors.empty()) {
      reactions.erase(emoji);
    } else {
      reactions[emoji] = std::move(reactors);
    }
    tx.update(path, {store::FieldUpdate("reactions", std::move(reactions))});
  });
  return Value();
}

// The typing document of the caller on an idea whose team they are on.
store::DocumentPath typingPath(const ops::CallContext& ctx, const Arguments& args) {
  auto idea_id = args.id("ideaId");
  requireSelf(ctx.caller, args.id("userId"));
  requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  requireMember(ctx.caller, idea.data);
  // The document is keyed by the caller's uid, so each member has at most one typing entry per
  // idea.
  return below(idea_id, "typingUsers").document(ctx.caller.uid);
}

Value setTypingStatus(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId", "displayName"});
  auto given_name = args.optionalText("displayName", kMaxName).value_or("");
  auto path = typingPath(ctx, args);
  auto me = loadCallerProfile(ctx);
  store::WriteBatch batch;
  // set replaces the whole document. The profile's display name wins over the given one, and
  // lastTyped comes from the server clock.
  batch.set(path, Value::Map{{"displayName", me.exists ? me.displayName() : given_name}},
            {store::FieldTransform::serverTimestamp("lastTyped")});
  ctx.store.commit(batch);
  return Value();
}

Value clearTypingStatus(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId"});
  auto idea_id = args.id("ideaId");
  requireSelf(ctx.caller, args.id("userId"));
  requireActiveAccount(ctx);
  // Clearing one's own indicator needs no team check: a member who just left may clear it.
  store::WriteBatch batch;
  batch.remove(below(idea_id, "typingUsers").document(ctx.caller.uid));
  ctx.store.commit(batch);
  return Value();
}

}  // namespace

// Registers each handler under the operation name that clients call.
void addCommentAndChatOperations(ops::Operations& ops) {
  ops.add("addComment", addComment);
  ops.add("setPinnedMessage", setPinnedMessage);
  ops.add("toggleMessageStar", toggleMessageStar);
  ops.add("toggleMessageReaction", toggleMessageReaction);
  ops.add("setTypingStatus", setTypingStatus);
  ops.add("clearTypingStatus", clearTypingStatus);
}

}  // namespace discussion

// Registers all three discussion groups: comments and chat here, resources, and team chat.
void addDiscussionOperations(ops::Operations& ops) {
  discussion::addCommentAndChatOperations(ops);
  discussion::addResourceOperations(ops);
  discussion::addTeamChatOperations(ops);
}

}  // namespace quillmere::core
