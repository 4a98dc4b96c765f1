// The team of an idea: joinIdea, requestToJoinIdea, leaveIdea,
// approveJoinRequest, declineJoinRequest, inviteToIdea, acceptInvitation,
// declineInvitation. Membership lists change by array union and removal, so
// concurrent changes never overwrite each other.
#include <spdlog/spdlog.h>

#include "city/activity_log.h"
#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/side_effects.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::ideas {
namespace {

using namespace ops_support;
using store::ErrorCode;
using store::FieldTransform;
using store::Value;
namespace NT = vocab::NotificationType;

// Upper bound passed to args.optionalText for the optional personal message that inviteToIdea adds
// to the invitation text.
constexpr std::size_t kMaxPersonalMessage = 1000;

// Used for conflicts with the idea's current state, such as already being a member or the team
// being full. Lack of rights goes through throwDenied, and absent documents through throwNotFound.
[[noreturn]] void throwPrecondition(const std::string& message) {
  throw ops::OperationError(ErrorCode::kFailedPrecondition, message);
}

// The path is parsed once, on the first call, and that one object is shared by every later call.
// C++ makes the initialisation of a function-local static thread-safe.
const store::CollectionPath& tasks() {
  static const auto path = store::CollectionPath::parse("tasks");
  return path;
}
const store::CollectionPath& notifications() {
  static const auto path = store::CollectionPath::parse("notifications");
  return path;
}

// The idea and the acting user's profile; `missing` when either is absent.
struct IdeaAndUser {
  // The idea document as read before any write. Callers reuse it for its path, its owner and its
  // title.
  store::Document idea;
  // The acting user's profile. Its display name goes into notification texts.
  CallerProfile user;
};
// The account check comes first, so an inactive caller is refused before the idea is read. An
// absent idea and an absent profile give the same not-found error. The caller chooses its wording
// through `missing`.
IdeaAndUser loadIdeaAndUser(const ops::CallContext& ctx, const Arguments& args,
                            const std::string& missing) {
  auto user = requireActiveAccount(ctx);
  auto idea = findIdea(ctx.store, args.id("ideaId"));
  if (!idea || !user.exists) throwNotFound(missing);
  return {std::move(*idea), std::move(user)};
}

// Only appends to the batch, so the notice is written in the same commit as the membership change
// it reports. Nothing reaches the store until the caller commits the batch.
void addNotice(store::WriteBatch& batch, std::string recipient, std::string actor,
               std::string_view type, std::string message, std::string link) {
  batch.add(notifications(),
            notificationRecord({std::move(recipient), std::move(actor), std::string(type),
                                std::move(message), std::move(link)}));
}

// Looks at the tasks of this idea that are assigned to uid. A task counts as a welcome task only
// if its description contains the phrase "Welcome to the team"; a task without that text is not
// recognised.
bool hasWelcomeTask(store::Store& store, std::string_view idea_id, std::string_view uid) {
  store::Query query{tasks()};
  query.where("ideaId", store::FilterOp::kEqual, idea_id)
      .where("assigneeIds", store::FilterOp::kArrayContains, uid);
  for (const auto& task : store.query(query)) {
    if (textField(task.data, "description").find("Welcome to the team") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Direct joins: open, visible, active ideas; an invited user may join too.
void requireJoinable(const api::Caller& caller, const Value& idea) {
  // An invited user skips every check below, including status, visibility and joinability.
  if (isInvited(caller, idea)) return;
  // The idea must be active and visible to the caller. Drafts and ideas the caller may not see
  // share one message, so the reply does not tell them apart.
  if (textField(idea, "status") != vocab::IdeaStatus::Active || !maySeeIdea(caller, idea)) {
    throwDenied("This idea is not open for joining.");
  }
  // Ideas that are not open still take members through requestToJoinIdea and approval, or through
  // an invitation.
  if (textField(idea, "joinability") != vocab::IdeaJoinability::Open) {
    throwDenied("This idea accepts new members by request or invitation only.");
  }
}

// Runs the cheap checks on a plain read first, then re-reads the idea inside a transaction for the
// capacity check and the writes. The activity log is written only after a join actually commits.
Value joinIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId"});
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto user = requireActiveAccount(ctx);
  std::optional<store::Document> found;
  // A store failure while reading is logged and rethrown as an OperationError. It keeps the
  // store's error code, and its message gets a prefix.
  try {
    found = findIdea(ctx.store, args.id("ideaId"));
  } catch (const store::StoreError& error) {
    spdlog::warn("ideas: joinIdea could not read the idea: {}", error.what());
    throw ops::OperationError(error.code(), std::string("Cannot read idea: ") + error.what());
  }
  if (!found || !user.exists) throwNotFound("Idea or user not found.");
  const auto idea_id = std::string(found->id());
  // The owner is refused even though the owner is not necessarily listed in executorIds.
  if (isOwner(ctx.caller, found->data)) {
    throwPrecondition("You are already the Idea Contributor for this idea.");
  }
  // An existing executor gets no second join, notification or activity entry. The call only makes
  // sure a welcome task exists and adds one if hasWelcomeTask finds none. The work runs inside
  // runSideEffect under the given label.
  if (listContains(found->data, "executorIds", uid)) {
    runSideEffect("[joinIdea] welcome task check failed", [&] {
      if (hasWelcomeTask(ctx.store, idea_id, uid)) return;
      store::WriteBatch batch;
      batch.add(tasks(), welcomeTask(idea_id, uid));
      ctx.store.commit(batch);
    });
    return Value();
  }
  // Joinability is judged on the pre-transaction read. Only membership and capacity are checked
  // again inside the transaction.
  requireJoinable(ctx.caller, found->data);

  // Capacity is checked and the member added in one transaction, so two
  // joins racing for the last place cannot both win.
  bool joined_now = false;
  ctx.store.runTransaction([&](store::Transaction& tx) {
    // The transaction body can run again after a conflict, so the flag is reset on each attempt.
    // Only the attempt that commits decides whether the join is logged.
    joined_now = false;
    auto idea = tx.get(found->path);
    if (!idea) throwNotFound("Idea or user not found.");
    // If uid was added between the first read and this one, for example by a duplicate request,
    // the attempt writes nothing and joined_now stays false.
    if (listContains(idea->data, "executorIds", uid)) return;
    // Example: maxTeamSizeOf gives 4. With 4 executorIds, 4 >= 4 and the call fails with "Idea
    // Full". With 3, it passes and the union makes 4.
    if (static_cast<std::int64_t>(listSize(idea->data, "executorIds")) >=
        maxTeamSizeOf(idea->data)) {
      throwPrecondition("Idea Full");
    }
    tx.update(idea->path, {}, {FieldTransform::arrayUnion("executorIds", {uid})});
    // The welcome task and the owner's notification commit together with the membership, so a join
    // never lands without them.
    tx.add(tasks(), welcomeTask(idea_id, uid));
    tx.add(notifications(),
           notificationRecord(
               {textField(idea->data, "icUserId"), uid, std::string(NT::IdeaJoined),
                user.displayName() + " has joined your idea " + quotedTitle(idea->data) + ".",
                ideaLink(idea_id)}));
    joined_now = true;
  });
  spdlog::debug("ideas: {} joined {}", uid, idea_id);
  if (joined_now) {
    city::logTeamActivity(ctx.store, idea_id, uid, {"joined", uid, user.displayName()});
  }
  return Value();
}

// The requester must be able to see the idea and must not already be on the team. arrayUnion keeps
// a repeated request as one entry, but each call still sends the owner a new notification.
Value requestToJoinIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId"});
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto [idea, user] = loadIdeaAndUser(ctx, args, "Idea or user not found.");
  requireMaySeeIdea(ctx.caller, idea.data);
  if (isTeamMember(ctx.caller, idea.data))
    throwPrecondition("You are already a member of this idea.");
  store::WriteBatch batch;
  batch.update(idea.path, {}, {FieldTransform::arrayUnion("requestedExecutorIds", {uid})});
  addNotice(batch, textField(idea.data, "icUserId"), uid, NT::JoinRequest,
            user.displayName() + " has requested to join your idea " + quotedTitle(idea.data) + ".",
            ideaLink(idea.id()));
  ctx.store.commit(batch);
  return Value();
}

Value leaveIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId"});
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto [idea, user] = loadIdeaAndUser(ctx, args, "Idea or user not found.");
  // The owner is refused first, so the message explains the owner's case instead of reporting "not
  // a member".
  if (isOwner(ctx.caller, idea.data)) {
    throwPrecondition("The Idea Contributor cannot leave their own idea.");
  }
  if (!listContains(idea.data, "executorIds", uid)) {
    throwPrecondition("You are not a member of this idea.");
  }
  // Every task of this idea assigned to the leaving member is fetched once, before any write. Each
  // one gets an arrayRemove of uid below.
  store::Query assigned{tasks()};
  assigned.where("ideaId", store::FilterOp::kEqual, idea.id())
      .where("assigneeIds", store::FilterOp::kArrayContains, uid);
  auto tasks_of_member = ctx.store.query(assigned);

  store::WriteBatch batch;
  // Editor and strategist rights go with the membership.
  batch.update(idea.path, {},
               {FieldTransform::arrayRemove("executorIds", {uid}),
                FieldTransform::arrayRemove("editorIds", {uid}),
                FieldTransform::arrayRemove("strategistIds", {uid})});
  addNotice(batch, textField(idea.data, "icUserId"), uid, NT::IdeaLeft,
            user.displayName() + " has left your idea " + quotedTitle(idea.data) + ".",
            ideaLink(idea.id()));
  // The first batch carries the membership change; more tasks than fit go in further batches.
  std::vector<store::WriteBatch> more;
  // The first batch already holds the idea update and the notice, two writes, so it takes two task
  // updates fewer than kMaxBatchWrites. After that, a new batch starts each time the current one
  // is full.
  store::WriteBatch* current = &batch;
  for (const auto& task : tasks_of_member) {
    if (current->size() >= store::kMaxBatchWrites) current = &more.emplace_back();
    current->update(task.path, {}, {FieldTransform::arrayRemove("assigneeIds", {uid})});
  }
  // Each batch is committed on its own, in order. The membership change lands first, and if a
  // later commit fails, the tasks in the uncommitted batches still list the user.
  ctx.store.commit(batch);
  for (const auto& next : more) ctx.store.commit(next);
  return Value();
}

// The caller must be the named approver and the idea's owner or an editor. The requester must be
// listed in requestedExecutorIds on the read document. The request is removed and the membership
// added in one update.
Value approveJoinRequest(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "requesterId", "approverId"});
  auto approver = args.id("approverId");
  requireSelf(ctx.caller, approver);
  auto requester = args.id("requesterId");
  auto [idea, user] = loadIdeaAndUser(ctx, args, "Idea or approving user not found.");
  requireOwnerOrEditor(ctx.caller, idea.data);
  if (!listContains(idea.data, "requestedExecutorIds", requester)) {
    throwPrecondition("This user has not asked to join this idea.");
  }
  store::WriteBatch batch;
  batch.update(idea.path, {},
               {FieldTransform::arrayRemove("requestedExecutorIds", {requester}),
                FieldTransform::arrayUnion("executorIds", {requester})});
  // The link sends the new member to the idea's onboarding page rather than to the idea itself.
  addNotice(batch, requester, approver, NT::JoinRequestAccepted,
            user.displayName() + " approved your request to join " + quotedTitle(idea.data) + ".",
            ideaLink(idea.id()) + "/onboard");
  ctx.store.commit(batch);
  return Value();
}

// A requester may withdraw their own request without any rights on the idea. Declining someone
// else's request needs the owner or an editor.
Value declineJoinRequest(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "requesterId"});
  // Only the account check matters here; the returned profile is not kept.
  requireActiveAccount(ctx);
  auto requester = args.id("requesterId");
  auto idea = loadIdea(ctx.store, args.id("ideaId"), "Idea not found.");
  if (requester != ctx.caller.uid) requireOwnerOrEditor(ctx.caller, idea.data);
  store::WriteBatch batch;
  batch.update(idea.path, {}, {FieldTransform::arrayRemove("requestedExecutorIds", {requester})});
  ctx.store.commit(batch);
  return Value();
}

// The inviter must be the caller and the idea's owner or an editor, and the invitee must have a
// profile. The invitation is committed before the notification is attempted, so the stored
// invitation does not depend on the notification.
Value inviteToIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "inviteeId", "inviterId", "message"});
  auto inviter = args.id("inviterId");
  requireSelf(ctx.caller, inviter);
  auto invitee = args.id("inviteeId");
  // A missing message becomes empty text, which selects the default wording below.
  auto personal = args.optionalText("message", kMaxPersonalMessage).value_or("");
  auto [idea, user] = loadIdeaAndUser(ctx, args, "Idea or inviting user not found.");
  requireOwnerOrEditor(ctx.caller, idea.data);
  if (!findUser(ctx.store, invitee)) throwNotFound("The invited user was not found.");
  store::WriteBatch batch;
  batch.update(idea.path, {}, {FieldTransform::arrayUnion("invitedUserIds", {invitee})});
  ctx.store.commit(batch);

  // Example: with no message the text reads "<name> invited you to join their idea, <title>." With
  // a message, the message is appended in quotes after a colon.
  auto message = personal.empty() ? user.displayName() + " invited you to join their idea, " +
                                        quotedTitle(idea.data) + "."
                                  : user.displayName() + " invited you to join " +
                                        quotedTitle(idea.data) + ": \"" + personal + "\"";
  runSideEffect("Failed to notify the invited user", [&] {
    ctx.effects.addNotification(
        ctx, {invitee, inviter, std::string(NT::IdeaInvitation), message, ideaLink(idea.id())});
  });
  return Value();
}

// The caller answering an invitation: the idea, the caller's profile and id,
// after checking that the invitation exists.
struct Invitation {
  // The invited idea as read in loadInvitation, before the answer is written.
  store::Document idea;
  // The answering user's profile, used for the display name in the owner's notice.
  CallerProfile user;
  // The caller's own id, already checked by requireSelf.
  std::string uid;
};
// Shared by acceptInvitation and declineInvitation. Both answers are refused unless the caller's
// id is in invitedUserIds on the read document.
Invitation loadInvitation(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId"});
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto [idea, user] = loadIdeaAndUser(ctx, args, "Idea or user not found.");
  if (!listContains(idea.data, "invitedUserIds", uid)) {
    throwDenied("You have not been invited to this idea.");
  }
  return {std::move(idea), std::move(user), std::move(uid)};
}

// Moves the caller from invitedUserIds to executorIds, adds the welcome task and notifies the
// owner, all in one committed batch. It does not check team size or joinability.
Value acceptInvitation(const ops::CallContext& ctx, const Value& data) {
  auto [idea, user, uid] = loadInvitation(ctx, data);
  const auto idea_id = std::string(idea.id());
  store::WriteBatch batch;
  batch.update(idea.path, {},
               {FieldTransform::arrayRemove("invitedUserIds", {uid}),
                FieldTransform::arrayUnion("executorIds", {uid})});
  batch.add(tasks(), welcomeTask(idea_id, uid));
  addNotice(
      batch, textField(idea.data, "icUserId"), uid, NT::InvitationAccepted,
      user.displayName() + " accepted your invitation to join " + quotedTitle(idea.data) + ".",
      ideaLink(idea_id));
  ctx.store.commit(batch);
  return Value();
}

// The invitation is removed first. The owner's notification is sent afterwards through
// ctx.effects, inside runSideEffect.
Value declineInvitation(const ops::CallContext& ctx, const Value& data) {
  auto [idea, user, uid] = loadInvitation(ctx, data);
  store::WriteBatch batch;
  batch.update(idea.path, {}, {FieldTransform::arrayRemove("invitedUserIds", {uid})});
  ctx.store.commit(batch);
  runSideEffect("Failed to notify the idea's owner", [&] {
    ctx.effects.addNotification(
        ctx,
        {textField(idea.data, "icUserId"), uid, std::string(NT::InvitationDeclined),
         user.displayName() + " declined your invitation to join " + quotedTitle(idea.data) + ".",
         ideaLink(idea.id())});
  });
  return Value();
}

}  // namespace

// Registers each membership handler under the operation name that clients call.
void addMembershipOperations(ops::Operations& ops) {
  ops.add("joinIdea", joinIdea);
  ops.add("requestToJoinIdea", requestToJoinIdea);
  ops.add("leaveIdea", leaveIdea);
  ops.add("approveJoinRequest", approveJoinRequest);
  ops.add("declineJoinRequest", declineJoinRequest);
  ops.add("inviteToIdea", inviteToIdea);
  ops.add("acceptInvitation", acceptInvitation);
  ops.add("declineInvitation", declineInvitation);
}

}  // namespace quillmere::core::ideas
