// The execution plan: saveIcPlan (saving, and proposing it to the team) and
// voteOnPlan (the members' majority vote).
#include <spdlog/spdlog.h>

#include <set>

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
using store::Value;
namespace NT = vocab::NotificationType;
namespace PS = vocab::ProposalStatus;

// The only values accepted for "vote". args.oneOf checks the argument against this list.
constexpr std::string_view kPlanVotes[] = {"approve", "reject"};
// Length limit passed to args.optionalText for a rejection reason.
constexpr std::size_t kMaxReason = 2000;

// A missing plan and a plan that is not a map both give nullptr, and callers treat both as no
// plan.
const Value* planOf(const Value& idea) {
  const auto* plan = idea.find("icPlan");
  return plan && plan->isMap() ? plan : nullptr;
}

// Approvals and rejections are the team's votes: saving keeps the stored ones,
// and "approved" comes only from a majority vote.
Value::Map planToStore(const Value::Map& given, const Value& idea, bool propose) {
  // Starts from the client's plan. Approvals and rejections are then always replaced by the stored
  // lists, or by empty lists, so a save can never write votes. Proposing also keeps the existing
  // votes.
  Value::Map plan = given;
  const auto* stored = planOf(idea);
  for (std::string_view votes : {"approvals", "rejections"}) {
    const auto* kept = stored ? stored->find(votes) : nullptr;
    plan[std::string(votes)] = kept ? *kept : Value(Value::List{});
  }
  // A proposal sets the status to Proposed whatever the client sent, and skips the status checks
  // below.
  if (propose) {
    plan["status"] = PS::Proposed;
    return plan;
  }
  auto status = plan.find("status");
  if (status != plan.end() && !status->second.isNull()) {
    if (!status->second.isString() || !vocab::isOneOf(PS::kAll, status->second.string())) {
      throwInvalid("The plan has an unknown status.");
    }
    // Example: if the stored status is "proposed" and the save sends "approved", the save is
    // denied. If the stored status is already "approved", resending it is allowed.
    bool was_approved = stored && textField(*stored, "status") == PS::Approved;
    if (status->second.string() == PS::Approved && !was_approved) {
      throw ops::OperationError(ErrorCode::kPermissionDenied,
                                "A plan is approved by the team's vote.");
    }
  }
  return plan;
}

// The plan's revision counts its saves. A save names the revision it was edited
// from; one made from an older revision would overwrite another editor's save
// unseen, so it is refused and the editor keeps their copy to merge by hand.
std::int64_t revisionOf(const Value* plan, bool given) {
  // A missing or null revision counts as 0. Otherwise it must be a non-negative whole number: 3.0
  // gives 3. A value such as 2.5 or -1 is an error when it comes from the client and counts as 0
  // when it is stored.
  const auto* revision = plan ? plan->find("revision") : nullptr;
  if (!revision || revision->isNull()) return 0;
  if (revision->isNumber() && revision->number() >= 0 &&
      revision->number() == static_cast<double>(static_cast<std::int64_t>(revision->number()))) {
    return static_cast<std::int64_t>(revision->number());
  }
  if (given) throwInvalid("The plan has an invalid revision.");
  return 0;
}

// The Idea Contributor, an editor, or a strategist (who need not be an executor).
void requirePlanEditor(const api::Caller& caller, const Value& idea) {
  // A signed-in strategist passes. Anyone else goes through requireOwnerOrEditor, which refuses a
  // caller who is neither owner nor editor.
  if (caller.signedIn() && listContains(idea, "strategistIds", caller.uid)) return;
  requireOwnerOrEditor(caller, idea);
}

Value saveIcPlan(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "plan", "propose", "ideaTitle", "teamMemberIds", "proposerId"});
  auto proposer = args.id("proposerId");
  requireSelf(ctx.caller, proposer);
  auto me = requireActiveAccount(ctx);
  const auto& given = args.record("plan");
  bool propose = args.flag("propose");
  args.optionalText("ideaTitle", 500);
  // A caller-supplied list. Below it is filtered against the team in the stored idea before anyone
  // is notified.
  auto members = args.idList("teamMemberIds");
  auto path = ideaPath(args.id("ideaId"));
  Value given_plan = given;
  // A malformed client revision is rejected here, before the transaction starts.
  auto edited_from = revisionOf(&given_plan, true);

  Value idea_data;
  std::int64_t revision = 0;
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto idea = tx.get(path);
    if (!idea) throwNotFound("Idea not found.");
    requirePlanEditor(ctx.caller, idea->data);
    // A profile is required only for proposing, because the proposal notice is sent under the
    // proposer's name.
    if (propose && !me.exists) throwNotFound("Proposing user not found.");
    // What the save may not do is refused before whether it is stale.
    auto plan = planToStore(given, idea->data, propose);
    auto stored_revision = revisionOf(planOf(idea->data), false);
    // Example: editors A and B both open revision 4. A saves, and the plan becomes revision 5. B's
    // save still names 4, which differs from 5, so it is refused.
    if (edited_from != stored_revision) {
      throw ops::OperationError(
          ErrorCode::kFailedPrecondition,
          "Someone else saved this plan after you opened it, so your save was refused to keep "
          "their changes. Your copy is still here: load the latest plan and add your changes "
          "again.");
    }
    // The new number is stored in the plan and returned to the client, which must send it with its
    // next save.
    revision = stored_revision + 1;
    plan["revision"] = revision;
    tx.update(path, {store::FieldUpdate("icPlan", std::move(plan))});
    // Copied before the update, from the document read in this attempt, for the team check and the
    // title after the commit.
    idea_data = idea->data;
  });

  // Only the idea's own team is notified, under the idea's stored title.
  std::vector<std::string> recipients;
  std::set<std::string> seen;
  if (propose) {
    for (const auto& member : members) {
      // Only the owner or a listed executor counts, so a strategist who is not an executor is not
      // notified. The proposer is skipped, and `seen` stops duplicate ids.
      bool on_team = member == textField(idea_data, "icUserId") ||
                     listContains(idea_data, "executorIds", member);
      if (member != proposer && on_team && seen.insert(member).second) recipients.push_back(member);
    }
  }
  const auto message =
      me.displayName() + " has proposed a new execution plan for " + quotedTitle(idea_data) + ".";
  const auto link = ideaLink(path.id());

  // Starts with one batch and opens another each time the last one reaches kMaxBatchWrites. Empty
  // batches are skipped at commit.
  std::vector<store::WriteBatch> batches(1);
  for (const auto& recipient : recipients) {
    if (batches.back().size() >= store::kMaxBatchWrites) batches.emplace_back();
    batches.back().add(
        store::CollectionPath::parse("notifications"),
        notificationRecord({recipient, proposer, std::string(NT::PlanProposed), message, link}));
  }
  for (const auto& batch : batches) {
    if (batch.size() > 0) ctx.store.commit(batch);
  }

  // Push notifications are queued one recipient at a time, after the notification records are
  // committed. Each is wrapped separately, so one recipient's failure leaves the others queued.
  for (const auto& recipient : recipients) {
    runSideEffect("Failed to queue push notification for user " + recipient, [&] {
      ctx.effects.queuePushNotification(ctx,
                                        {recipient, std::string(NT::PlanProposed), link, message,
                                         Value::Map{{"ideaTitle", textField(idea_data, "title")},
                                                    {"actorName", me.displayName()},
                                                    {"ideaId", std::string(path.id())}}});
    });
  }
  return Value::Map{{"revision", revision}};
}

// Replaces the voter's earlier vote with the new one inside a transaction, then recomputes the
// plan's status from the approval count. Notifications are sent only after the commit.
Value voteOnPlan(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "userId", "vote", "reason"});
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto me = requireActiveAccount(ctx);
  auto vote = args.oneOf("vote", kPlanVotes);
  auto reason = args.optionalText("reason", kMaxReason).value_or("");
  auto path = ideaPath(args.id("ideaId"));

  Value idea_data;
  bool became_approved = false;
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto idea = tx.get(path);
    if (!idea) throwNotFound("Idea document does not exist!");
    requireMember(ctx.caller, idea->data);
    const auto* stored = planOf(idea->data);
    if (!stored) throw ops::OperationError(ErrorCode::kFailedPrecondition, "No plan to vote on.");
    Value::List approvals;
    Value::List rejections;
    // Approvals are plain id strings. The voter's earlier approval is dropped, so a vote can move
    // from one side to the other and is never counted twice.
    if (const auto* list = stored->find("approvals"); list && list->isList()) {
      for (const auto& entry : list->list()) {
        if (!(entry.isString() && entry.string() == uid)) approvals.push_back(entry);
      }
    }
    // Rejections are maps with a userId and a reason. The voter's earlier rejection is dropped the
    // same way.
    if (const auto* list = stored->find("rejections"); list && list->isList()) {
      for (const auto& entry : list->list()) {
        if (textField(entry, "userId") != uid) rejections.push_back(entry);
      }
    }
    if (vote == "approve") {
      approvals.emplace_back(uid);
    } else {
      rejections.emplace_back(Value::Map{{"userId", uid}, {"reason", reason}});
    }
    auto executors = listSize(idea->data, "executorIds");
    // Example: 4 executors need (4+1)/2 = 2 approvals, and 5 executors need 3. Rejections never
    // lower the status. Below the threshold the previous status is kept, so an approved plan stays
    // approved.
    auto needed = (executors + 1) / 2;
    auto previous = textField(*stored, "status");
    auto status = approvals.size() >= needed ? std::string(PS::Approved) : previous;
    Value plan = *stored;
    plan.map()["approvals"] = std::move(approvals);
    plan.map()["rejections"] = std::move(rejections);
    plan.map()["status"] = status;
    tx.update(path, {store::FieldUpdate("icPlan", std::move(plan))});
    // True only on the vote that first reaches approval, so executors are told once.
    became_approved = status == PS::Approved && previous != PS::Approved;
    idea_data = idea->data;
  });

  // Notifications follow the committed vote and never undo it.
  const auto link = ideaLink(path.id());
  const auto owner = textField(idea_data, "icUserId");
  // The owner is told about each vote, except a vote the owner casts.
  if (me.exists && owner != uid) {
    bool approve = vote == "approve";
    runSideEffect("Failed to notify the plan's owner", [&] {
      ctx.effects.addNotification(
          ctx, {owner, uid, std::string(approve ? NT::PlanApproved : NT::PlanRejected),
                me.displayName() + " " + (approve ? "approved" : "rejected") + " your plan for " +
                    quotedTitle(idea_data) + ".",
                link});
    });
  }
  if (me.exists && became_approved) {
    // On approval, every executor id that is a string is notified, including the voter.
    if (const auto* executors = idea_data.find("executorIds"); executors && executors->isList()) {
      for (const auto& executor : executors->list()) {
        if (!executor.isString()) continue;
        runSideEffect("Failed to notify an executor of the approved plan", [&] {
          ctx.effects.addNotification(ctx, {executor.string(), uid, std::string(NT::PlanApproved),
                                            "The execution plan for " + quotedTitle(idea_data) +
                                                " has been approved by the majority.",
                                            link});
        });
      }
    }
  }
  return Value();
}

}  // namespace

// Registers the two plan handlers under their operation names.
void addPlanOperations(ops::Operations& ops) {
  ops.add("saveIcPlan", saveIcPlan);
  ops.add("voteOnPlan", voteOnPlan);
}

}  // namespace quillmere::core::ideas
