// Sending to an idea's team chat: the team check, the send rate per account,
// the cleaning of the text, the reply fields read from the replied message,
// an attachment from the file store, and mention notifications for members
// of the team only.
#include <algorithm>

#include "core/discussion/discussion_operations.h"
#include "core/discussion/mentions.h"
#include "core/files/file_claims.h"
#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/iso_time.h"
#include "core/ops_support/rate_limit.h"
#include "core/ops_support/side_effects.h"
#include "core/ops_support/stored_address.h"
#include "core/ops_support/validate_input.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::discussion {
namespace {

using namespace ops_support;
using store::Value;

// Cap on the cleaned text. The raw text may be up to four times longer before cleaning.
constexpr std::size_t kMaxMessage = 5000;
constexpr std::size_t kMaxName = 255;
// Used with a 60,000 ms window, which allows 30 sends per account per minute.
constexpr int kSendsPerMinute = 30;

// The team in order: the Idea Contributor, then the executors.
std::vector<MentionCandidate> teamOf(store::Store& store, const Value& idea) {
  // Ids are gathered without repeats. The owner is taken only when icUserId is non-empty, and
  // non-string executor entries are ignored.
  std::vector<std::string> ids;
  if (auto owner = textField(idea, "icUserId"); !owner.empty()) ids.push_back(owner);
  if (const auto* executors = idea.find("executorIds"); executors && executors->isList()) {
    for (const auto& id : executors->list()) {
      if (id.isString() && std::ranges::find(ids, id.string()) == ids.end())
        ids.push_back(id.string());
    }
  }
  std::vector<MentionCandidate> team;
  for (const auto& id : ids) {
    // Ids with no user profile are left out, so they cannot be matched by a mention.
    auto profile = findUser(store, id);
    if (!profile) continue;
    team.push_back(
        {id, textField(profile->data, "displayName"), textField(profile->data, "username")});
  }
  return team;
}

// The attachment as stored: a file of this server's file store that the
// sender uploaded, with its name and media type.
Value::Map attachmentOf(const Value::Map& given) {
  // Wrapped in a Value so Arguments can read the map.
  const Value record(given);
  Arguments args(record, {"name", "type", "mimeType", "downloadUrl", "dataUrl", "size"});
  // downloadUrl wins when present; dataUrl is read only when it is absent. Either way the address
  // must start with this server's file route and pass the file-address check.
  auto url = args.has("downloadUrl") ? args.text("downloadUrl", 2048) : args.text("dataUrl", 2048);
  if (!url.starts_with(kFileRoute) || !isStorableAddress(url, AddressUse::kFile)) {
    throwInvalid("An attachment must be a file uploaded to this server.");
  }
  // The name defaults to "file". The type comes from "type", else "mimeType", else
  // "application/octet-stream". Size is read as an integer from 0 to 2^40.
  Value::Map attachment{{"name", args.optionalText("name", kMaxName).value_or("file")},
                        {"downloadUrl", url}};
  auto type =
      args.has("type") ? args.optionalText("type", 255) : args.optionalText("mimeType", 255);
  attachment["type"] = type.value_or("application/octet-stream");
  if (auto size = args.optionalInteger("size", 0, std::int64_t{1} << 40))
    attachment["size"] = *size;
  return attachment;
}

Value sendTeamMessage(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId", "text", "replyToMessageId", "attachment"});
  auto idea_id = args.id("ideaId");
  // userId must be the caller, so a member cannot send as someone else.
  requireSelf(ctx.caller, args.id("userId"));
  auto raw = args.optionalText("text", 4 * kMaxMessage).value_or("");
  auto reply_id = args.optionalId("replyToMessageId");
  const auto* given_attachment = args.optionalRecord("attachment");
  auto me = requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  // Only team members may send.
  requireMember(ctx.caller, idea.data);

  // Placed after the membership check and before the text is cleaned. A refused non-member does
  // not reach it, but a send that is later refused for its text still counts.
  requireRateLimit(ctx.caller.uid, "send-message", kSendsPerMinute, 60'000,
                   "Too many messages sent. Please wait a moment.");
  std::string text;
  // Text that is only whitespace skips validation and stays empty. For example, "  \n" leaves text
  // "", and the send is then refused unless an attachment is given.
  if (raw.find_first_not_of(" \t\r\n") != std::string::npos) {
    auto checked =
        validateInput(Value(raw), {.type = "text", .required = true, .maxLength = kMaxMessage});
    if (!checked.isValid) throwInvalid("Invalid message. Please check your input.");
    text = checked.sanitized;
  }
  if (text.empty() && !given_attachment) throwInvalid("Invalid message. Please check your input.");

  auto messages = ideas::ideaPath(idea_id).collection("messages");
  Value::Map message{{"ideaId", idea_id},
                     {"userId", ctx.caller.uid},
                     {"text", text},
                     {"timestamp", isoNow()},
                     {"type", "user"}};
  // The replied message's text and sender are copied into this message when it is sent. A missing
  // replied message refuses the send before anything is written.
  if (reply_id) {
    auto replied = ctx.store.get(messages.document(*reply_id));
    if (!replied) throwNotFound("The message replied to no longer exists.");
    message["replyToMessageId"] = *reply_id;
    message["replyToMessageText"] = textField(replied->data, "text");
    message["replyToMessageSenderId"] = textField(replied->data, "userId");
  }
  // The id is generated before the write, so claimFiles can record the message path as the file's
  // holder before the message exists.
  auto path = messages.document(store::generateId());
  if (given_attachment) {
    message["attachment"] = attachmentOf(*given_attachment);
    // The whole message is scanned for file addresses, so file addresses in the text are claimed
    // too and must also be the sender's uploads.
    files::claimFiles(ctx.store, ctx.caller.uid, path, Value(message));
  }
  store::WriteBatch batch;
  batch.create(path, message);
  ctx.store.commit(batch);

  // Mentions read the text as typed; only members of the team are notified.
  auto tokens = mentionTokens(raw);
  // The team is loaded only when the text has mention tokens. The sender and members already
  // notified are skipped, so one person gets at most one notification per message.
  if (!tokens.empty()) {
    auto team = teamOf(ctx.store, idea.data);
    std::vector<std::string> notified;
    for (const auto& token : tokens) {
      const auto* member = matchMention(token, team);
      if (!member || member->id == ctx.caller.uid ||
          std::ranges::find(notified, member->id) != notified.end()) {
        continue;
      }
      notified.push_back(member->id);
      // Runs after the message is committed. Each notification goes through runSideEffect with its
      // own failure text.
      runSideEffect("Failed to notify a mentioned member", [&] {
        ctx.effects.addNotification(
            ctx, {member->id, ctx.caller.uid, std::string(vocab::NotificationType::Mention),
                  me.displayName() + " mentioned you in " + ideas::quotedTitle(idea.data),
                  ideas::ideaLink(idea_id)});
      });
    }
  }
  // Returns the new message's id.
  return Value::Map{{"id", std::string(path.id())}};
}

}  // namespace

// Registers the single team chat operation.
void addTeamChatOperations(ops::Operations& ops) { ops.add("sendTeamMessage", sendTeamMessage); }

}  // namespace quillmere::core::discussion
