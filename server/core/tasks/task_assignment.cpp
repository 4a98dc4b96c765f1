// Who works on a task: assigning and taking, leaving, asking for help, and
// requests to work on a task with their decisions.
#include <set>

#include "core/ideas/idea_access.h"
#include "core/ideas/idea_common.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/side_effects.h"
#include "core/tasks/task_common.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::tasks {
namespace {

using namespace ops_support;
using store::ErrorCode;
using store::Value;
namespace NT = vocab::NotificationType;

constexpr std::size_t kMaxReason = 2000;

// The extra data of the pushes about a task.
Value::Map pushExtra(const store::Document& idea, const std::string& actor_name) {
  return Value::Map{{"ideaTitle", textField(idea.data, "title")},
                    {"actorName", actor_name},
                    {"ideaId", std::string(idea.id())}};
}

// The task change is committed before any call to this, so a failed notification cannot undo it.
void notify(const ops::CallContext& ctx, NotificationRequest request) {
  runSideEffect("Failed to write a task notification",
                [&] { ctx.effects.addNotification(ctx, request); });
}

void updateTaskLists(const ops::CallContext& ctx, const store::Document& task,
                     std::vector<store::FieldTransform> transforms) {
  // Only array transforms and no plain updates, so the lists change element by element rather than
  // being rewritten from the copy read earlier.
  store::WriteBatch batch;
  batch.update(task.path, {}, std::move(transforms));
  ctx.store.commit(batch);
}

// Reads the task and its idea, checks rights, commits the assignee change, then notifies.
Value assignTask(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "assigneeId", "assignerId"});
  auto task_id = args.id("taskId");
  auto assignee = args.id("assigneeId");
  auto assigner = args.id("assignerId");
  // The caller must be the named assigner, so no one acts under another uid.
  requireSelf(ctx.caller, assigner);
  auto me = requireActiveAccount(ctx);
  auto [task, idea] = loadTaskWithIdea(ctx.store, task_id);
  // Assigning oneself is taking, which any team member may do; assigning someone else needs edit
  // rights and a teammate as the assignee.
  bool taking = assignee == assigner;
  if (taking) {
    requireMember(ctx.caller, idea.data);
  } else {
    requireCanEditTasks(ctx.caller, idea.data);
    requireTeamMemberId(idea.data, assignee);
  }
  updateTaskLists(ctx, task, {store::FieldTransform::arrayUnion("assigneeIds", {Value(assignee)})});
  // No notice goes out for taking a task, nor when the caller has no profile; the write has
  // happened either way.
  if (!taking && me.exists) {
    notify(ctx,
           {assignee, assigner, std::string(NT::NewAssignment),
            me.displayName() + " assigned you a new task in " + ideas::quotedTitle(idea.data) + ".",
            ideas::ideaLink(idea.id()), pushExtra(idea, me.displayName())});
  }
  return Value();
}

Value leaveTask(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "userId"});
  auto task_id = args.id("taskId");
  auto uid = args.id("userId");
  requireActiveAccount(ctx);
  auto [task, idea] = loadTaskWithIdea(ctx.store, task_id);
  // An assignee or team member may step off a task; taking someone else off
  // is an edit. Anyone else has nothing to step off and may not touch the
  // team's tasks.
  if (uid != ctx.caller.uid) {
    requireCanEditTasks(ctx.caller, idea.data);
  } else if (!listContains(task.data, "assigneeIds", uid)) {
    requireMember(ctx.caller, idea.data);
  }
  updateTaskLists(ctx, task, {store::FieldTransform::arrayRemove("assigneeIds", {Value(uid)})});
  return Value();
}

Value toggleHelpRequest(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "userId"});
  auto task_id = args.id("taskId");
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto me = requireActiveAccount(ctx);
  auto [task, idea] = loadTaskWithIdea(ctx.store, task_id);
  requireMember(ctx.caller, idea.data);

  bool needs_help = false;
  // The flag is flipped inside a transaction on a fresh read, so two quick toggles alternate
  // rather than both setting the same value.
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto current = tx.get(task.path);
    if (!current) throwNotFound("Task not found.");
    const auto* stored = current->data.find("needsHelp");
    // Only a stored true counts as set; a missing or non-boolean value flips to true.
    needs_help = !(stored && stored->type() == Value::Type::kBool && stored->boolean());
    tx.update(task.path, {store::FieldUpdate("needsHelp", needs_help)});
  });
  // Help is announced only when it turns on, and only to the idea's icUserId; turning it off is
  // silent.
  if (needs_help && me.exists) {
    notify(ctx, {textField(idea.data, "icUserId"), uid, std::string(NT::HelpRequest),
                 me.displayName() + " requested help on a task in " +
                     ideas::quotedTitle(idea.data) + ".",
                 ideas::ideaLink(idea.id()), pushExtra(idea, me.displayName())});
  }
  return Value();
}

Value requestToWorkOnTask(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "userId"});
  auto task_id = args.id("taskId");
  auto uid = args.id("userId");
  requireSelf(ctx.caller, uid);
  auto me = requireActiveAccount(ctx);
  auto [task, idea] = loadTaskWithIdea(ctx.store, task_id);
  requireMember(ctx.caller, idea.data);
  updateTaskLists(ctx, task,
                  {store::FieldTransform::arrayUnion("requestedAssigneeIds", {Value(uid)})});
  // The request is stored even when the requester has no profile; only the notices are skipped.
  if (!me.exists) return Value();

  // The owner and every editor, each once (a requester among them included).
  std::vector<std::string> recipients{textField(idea.data, "icUserId")};
  if (const auto* editors = idea.data.find("editorIds"); editors && editors->isList()) {
    for (const auto& editor : editors->list()) {
      if (editor.isString()) recipients.push_back(editor.string());
    }
  }
  std::set<std::string> seen;
  const auto message =
      me.displayName() + " requested to work on a task in " + ideas::quotedTitle(idea.data) + ".";
  for (const auto& recipient : recipients) {
    // Empty ids, such as a missing icUserId, and repeats are skipped, so an owner who is also an
    // editor is told once.
    if (recipient.empty() || !seen.insert(recipient).second) continue;
    notify(ctx, {recipient, uid, std::string(NT::TaskAssignmentRequest), message,
                 ideas::ideaLink(idea.id())});
  }
  return Value();
}

// The decision on a pending request: the Idea Contributor or an editor.
std::pair<store::Document, store::Document> loadDecision(const ops::CallContext& ctx,
                                                         const std::string& task_id,
                                                         const std::string& requester) {
  auto [task, idea] = loadTaskWithIdea(ctx.store, task_id);
  requireOwnerOrEditor(ctx.caller, idea.data);
  // The request must still be listed on the task as read here, so a request that was already
  // approved or rejected fails with failed-precondition.
  if (!listContains(task.data, "requestedAssigneeIds", requester)) {
    throw ops::OperationError(ErrorCode::kFailedPrecondition,
                              "This request to work on the task is no longer pending.");
  }
  return {std::move(task), std::move(idea)};
}

Value approveTaskRequest(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "requesterId", "approverId"});
  auto task_id = args.id("taskId");
  auto requester = args.id("requesterId");
  auto approver = args.id("approverId");
  requireSelf(ctx.caller, approver);
  requireActiveAccount(ctx);
  auto [task, idea] = loadDecision(ctx, task_id, requester);
  // A requester who has left the team since asking cannot be assigned.
  requireTeamMemberId(idea.data, requester);
  // Both transforms go in one update, so the requester moves from requested to assigned in a
  // single commit.
  updateTaskLists(ctx, task,
                  {store::FieldTransform::arrayRemove("requestedAssigneeIds", {Value(requester)}),
                   store::FieldTransform::arrayUnion("assigneeIds", {Value(requester)})});
  // Unlike the notices above, the approval and the rejection are sent without checking that the
  // decider has a profile, and they carry no push extra data.
  notify(ctx,
         {requester, approver, std::string(NT::TaskAssignmentApproved),
          "Your request to work on a task in " + ideas::quotedTitle(idea.data) + " was approved.",
          ideas::ideaLink(idea.id())});
  return Value();
}

Value rejectTaskRequest(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "requesterId", "rejecterId", "reason"});
  auto task_id = args.id("taskId");
  auto requester = args.id("requesterId");
  auto rejecter = args.id("rejecterId");
  auto reason = args.text("reason", kMaxReason);
  requireSelf(ctx.caller, rejecter);
  requireActiveAccount(ctx);
  auto [task, idea] = loadDecision(ctx, task_id, requester);
  updateTaskLists(ctx, task,
                  {store::FieldTransform::arrayRemove("requestedAssigneeIds", {Value(requester)})});
  // The reason goes into the notice between quotes, as given.
  notify(ctx, {requester, rejecter, std::string(NT::TaskAssignmentRejected),
               "Your request for a task in " + ideas::quotedTitle(idea.data) +
                   " was declined. Reason: \"" + reason + "\"",
               ideas::ideaLink(idea.id())});
  return Value();
}

}  // namespace

// Registers the six assignment operations under their call names.
void addTaskAssignmentOperations(ops::Operations& ops) {
  ops.add("assignTask", assignTask);
  ops.add("leaveTask", leaveTask);
  ops.add("toggleHelpRequest", toggleHelpRequest);
  ops.add("requestToWorkOnTask", requestToWorkOnTask);
  ops.add("approveTaskRequest", approveTaskRequest);
  ops.add("rejectTaskRequest", rejectTaskRequest);
}

}  // namespace quillmere::core::tasks
