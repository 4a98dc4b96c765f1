// Collaboration proposals between two ideas: proposing, answering, following
// up, and the lookups the proposing views use (including the pending-proposal
// check they make before proposing again).
#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/notifications/notification_operations.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/iso_time.h"
#include "core/ops_support/records.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::notifications {
namespace {

using namespace ops_support;
using store::ErrorCode;
using store::Value;
namespace NT = vocab::NotificationType;

// This cap applies to both the first message and the follow-up message.
constexpr std::size_t kMaxProposalMessage = 5000;
// These are the only answers accepted. The "pending" status is only ever set when a proposal is
// created.
constexpr std::string_view kAnswers[] = {"accepted", "declined"};

store::CollectionPath proposals() { return store::CollectionPath::parse("collaborationProposals"); }

// Each document becomes a record carrying its id, in the order the query returned them.
Value listOf(const std::vector<store::Document>& documents) {
  Value::List list;
  for (const auto& document : documents) list.push_back(withId(document));
  return list;
}

// A missing idea counts as not owned rather than as an error.
bool ownsIdea(const ops::CallContext& ctx, std::string_view idea_id) {
  auto idea = findIdea(ctx.store, idea_id);
  return idea && isOwner(ctx.caller, idea->data);
}

// This is a plain read outside any transaction, and a missing proposal throws not found.
store::Document loadProposal(const ops::CallContext& ctx, std::string_view id) {
  auto proposal = ctx.store.get(proposals().document(id));
  if (!proposal) throwNotFound("Proposal not found.");
  return std::move(*proposal);
}

// All arguments are checked first, then the caller must be the proposer with an active account. An
// idea paired with itself is refused before any idea is read.
Value proposeCollaboration(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"fromIdeaId", "toIdeaId", "proposerId", "message"});
  auto from_id = args.id("fromIdeaId");
  auto to_id = args.id("toIdeaId");
  auto proposer = args.id("proposerId");
  auto message = args.text("message", kMaxProposalMessage);
  requireSelf(ctx.caller, proposer);
  auto me = requireActiveAccount(ctx);
  if (from_id == to_id) throwInvalid("An idea cannot collaborate with itself.");
  auto from = findIdea(ctx.store, from_id);
  auto to = findIdea(ctx.store, to_id);
  // A missing caller profile gets the same not-found error as a missing idea.
  if (!from || !to || !me.exists) {
    throw ops::OperationError(ErrorCode::kNotFound,
                              "Could not find idea or proposer for collaboration.");
  }
  // The proposer must own the proposing idea but only needs to be able to see the target idea.
  // Nothing here looks for an earlier pending proposal; that check is findPendingProposalBetween.
  requireOwner(ctx.caller, from->data);
  requireMaySeeIdea(ctx.caller, to->data);

  // The proposal and the notification to the target idea's owner are committed in one batch, so
  // one is never stored without the other.
  store::WriteBatch batch;
  batch.add(proposals(), Value::Map{{"fromIdeaId", from_id},
                                    {"toIdeaId", to_id},
                                    {"proposingIcId", proposer},
                                    {"message", message},
                                    {"status", "pending"},
                                    {"timestamp", isoNow()}});
  batch.add(
      store::CollectionPath::parse("notifications"),
      notificationRecord(
          {textField(to->data, "icUserId"), proposer, std::string(NT::CollaborationRequest),
           me.displayName() + " (from " + ideas::quotedTitle(from->data) +
               ") proposed a collaboration with your idea " + ideas::quotedTitle(to->data) + ".",
           ideas::ideaLink(to_id)}));
  ctx.store.commit(batch);
  return Value();
}

// In one transaction, so that two answers racing (two windows, a double
// click) cannot both find the proposal pending: exactly one is taken.
Value updateProposalStatus(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"proposalId", "status", "userId"});
  auto proposal_id = args.id("proposalId");
  auto status = args.oneOf("status", kAnswers);
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto me = requireActiveAccount(ctx);
  auto path = proposals().document(proposal_id);
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto proposal = tx.get(path);
    if (!proposal) throwNotFound("Proposal not found.");
    auto from_id = textField(proposal->data, "fromIdeaId");
    auto to_id = textField(proposal->data, "toIdeaId");
    // An empty id, or one that the path parser rejects as an invalid argument, reads as a missing
    // idea. Other store errors propagate. The read goes through tx, so it is part of the
    // transaction.
    auto read_idea = [&](const std::string& id) -> std::optional<store::Document> {
      if (id.empty()) return std::nullopt;
      std::optional<store::DocumentPath> idea_path;
      try {
        idea_path = store::CollectionPath::parse("ideas").document(id);
      } catch (const store::StoreError& error) {
        if (error.code() == ErrorCode::kInvalidArgument) return std::nullopt;
        throw;
      }
      return tx.get(*idea_path);
    };
    auto to = read_idea(to_id);
    // A missing target idea is refused with the same denial as a non-owner.
    if (!to || !isOwner(ctx.caller, to->data)) {
      throwDenied("Only the Idea Contributor of the proposed idea can answer this proposal.");
    }
    // An answer is final: declining an accepted proposal would leave the
    // ideas linked under a "declined" proposal.
    if (textField(proposal->data, "status") != "pending") {
      throw ops::OperationError(store::ErrorCode::kFailedPrecondition,
                                "This proposal has already been answered.");
    }
    // The proposing idea is only read for an acceptance, since a decline neither links ideas nor
    // notifies.
    auto from = status == "accepted" ? read_idea(from_id) : std::nullopt;

    // The status is written even when the proposing idea has vanished, so that acceptance is
    // recorded without any link or notification.
    tx.update(path, {store::FieldUpdate("status", status)});
    if (status != "accepted") return;
    // Linking needs both ideas; a vanished one is not recreated by the update.
    if (from) {
      // Each idea gains the other's id through arrayUnion, which adds an id only once.
      tx.update(from->path, {},
                {store::FieldTransform::arrayUnion("collaboratingIdeaIds", {Value(to_id)})});
      tx.update(to->path, {},
                {store::FieldTransform::arrayUnion("collaboratingIdeaIds", {Value(from_id)})});
    }
    // The proposer is told only when the proposing idea still exists and the caller has a profile.
    // The notice is added in the same transaction, so it exists only if the answer commits.
    if (from && me.exists) {
      tx.add(store::CollectionPath::parse("notifications"),
             notificationRecord({textField(proposal->data, "proposingIcId"), uid,
                                 std::string(NT::CollaborationAccepted),
                                 me.displayName() + " accepted your collaboration proposal for " +
                                     ideas::quotedTitle(from->data) + ".",
                                 ideas::ideaLink(from_id)}));
    }
  });
  return Value();
}

// Only the original proposer may follow up. The proposal's status is left as it is, and only its
// message and timestamp are replaced.
Value followUpOnProposal(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"proposalId", "message", "userId"});
  auto proposal_id = args.id("proposalId");
  auto message = args.text("message", kMaxProposalMessage);
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto me = requireActiveAccount(ctx);
  auto proposal = loadProposal(ctx, proposal_id);
  if (textField(proposal.data, "proposingIcId") != uid) {
    throwDenied("Only the proposing Idea Contributor can follow up on this proposal.");
  }
  auto from = findIdea(ctx.store, textField(proposal.data, "fromIdeaId"));
  auto to = findIdea(ctx.store, textField(proposal.data, "toIdeaId"));
  // Either idea or the caller's profile missing stops the call before anything is written.
  if (!from || !to || !me.exists) {
    throw ops::OperationError(ErrorCode::kNotFound,
                              "Could not find necessary data for follow-up notification.");
  }
  // The new message and the notification to the target idea's owner commit together.
  store::WriteBatch batch;
  batch.update(proposal.path,
               {store::FieldUpdate("message", message), store::FieldUpdate("timestamp", isoNow())});
  batch.add(store::CollectionPath::parse("notifications"),
            notificationRecord(
                {textField(to->data, "icUserId"), uid, std::string(NT::CollaborationFollowUp),
                 me.displayName() + " sent a follow-up about the collaboration between " +
                     ideas::quotedTitle(from->data) + " and " + ideas::quotedTitle(to->data) + ".",
                 ideas::ideaLink(to->id())}));
  ctx.store.commit(batch);
  return Value();
}

// Lookups: the owner of a named idea, the proposing owner, or an administrator.
void requireOwnerOfOneOf(const ops::CallContext& ctx, std::initializer_list<std::string> ids) {
  requireSignedIn(ctx.caller);
  loadCallerProfile(ctx);
  if (ctx.caller.admin) return;
  for (const auto& id : ids) {
    if (ownsIdea(ctx, id)) return;
  }
  throwDenied("Only the Idea Contributor can see this idea's proposals.");
}

// This returns only pending proposals aimed at the idea, and is visible to its owner or an
// administrator.
Value findPendingProposalsForIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId"});
  auto idea_id = args.id("ideaId");
  requireOwnerOfOneOf(ctx, {idea_id});
  store::Query query{proposals()};
  query.where("toIdeaId", store::FilterOp::kEqual, idea_id)
      .where("status", store::FilterOp::kEqual, "pending");
  return listOf(ctx.store.query(query));
}

// This returns every proposal sent from the idea, whatever its status.
Value findProposalsFromIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId"});
  auto idea_id = args.id("ideaId");
  requireOwnerOfOneOf(ctx, {idea_id});
  store::Query query{proposals()};
  query.where("fromIdeaId", store::FilterOp::kEqual, idea_id);
  return listOf(ctx.store.query(query));
}

// Proposers may list their own proposals to any idea without owning it. Listing someone else's
// proposals needs ownership of the target idea or administrator rights.
Value findUserProposalsForIdea(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"ideaId", "proposingIcId"});
  auto idea_id = args.id("ideaId");
  auto proposer = args.id("proposingIcId");
  if (proposer != ctx.caller.uid) requireOwnerOfOneOf(ctx, {idea_id});
  loadCallerProfile(ctx);
  store::Query query{proposals()};
  query.where("toIdeaId", store::FilterOp::kEqual, idea_id)
      .where("proposingIcId", store::FilterOp::kEqual, proposer);
  return listOf(ctx.store.query(query));
}

// At most one pending proposal is returned, or a null value when there is none. The owner of
// either idea may ask.
Value findPendingProposalBetween(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"fromIdeaId", "toIdeaId"});
  auto from_id = args.id("fromIdeaId");
  auto to_id = args.id("toIdeaId");
  requireOwnerOfOneOf(ctx, {from_id, to_id});
  store::Query query{proposals()};
  query.where("fromIdeaId", store::FilterOp::kEqual, from_id)
      .where("toIdeaId", store::FilterOp::kEqual, to_id)
      .where("status", store::FilterOp::kEqual, "pending")
      .limitTo(1);
  auto found = ctx.store.query(query);
  return found.empty() ? Value() : withId(found.front());
}

}  // namespace

// Each proposal operation is registered under the name clients call.
void addProposalOperations(ops::Operations& ops) {
  ops.add("proposeCollaboration", proposeCollaboration);
  ops.add("updateProposalStatus", updateProposalStatus);
  ops.add("followUpOnProposal", followUpOnProposal);
  ops.add("findPendingProposalsForIdea", findPendingProposalsForIdea);
  ops.add("findProposalsFromIdea", findProposalsFromIdea);
  ops.add("findUserProposalsForIdea", findUserProposalsForIdea);
  ops.add("findPendingProposalBetween", findPendingProposalBetween);
}

}  // namespace quillmere::core::notifications
