// Creating, editing, moving and deleting tasks.
#include <deque>
#include <set>

#include "core/ideas/idea_access.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/ops_support/iso_time.h"
#include "core/ops_support/side_effects.h"
#include "core/tasks/task_common.h"
#include "core/vocabulary/vocabulary.h"

namespace quillmere::core::tasks {
namespace {

using namespace ops_support;
using store::Value;
namespace TS = vocab::TaskStatus;

constexpr std::size_t kMaxDescription = 5000;
constexpr std::size_t kMaxDetails = 50'000;
constexpr std::size_t kMaxDueDate = 40;
// Passed to idList as the cap; duplicates are dropped only afterwards.
constexpr std::size_t kMaxAssignees = 200;
// The XP each listed assignee earns when a task first moves to Done.
constexpr int kCompletionXp = 25;

// The editable fields of a task, checked; `fields` holds only names the
// caller listed. Assignees must be on the team; a milestone is an editor's call.
Value::Map checkedTaskFields(const ops::CallContext& ctx, const Value& fields,
                             std::initializer_list<std::string_view> known,
                             const store::Value& idea) {
  Arguments args(fields, known);
  Value::Map checked;
  // Read only when present; createTask has already validated it separately.
  if (args.has("description")) checked["description"] = args.text("description", kMaxDescription);
  if (auto details = args.optionalText("details", kMaxDetails)) checked["details"] = *details;
  if (auto status = args.optionalOneOf("status", TS::kAll)) checked["status"] = *status;
  if (auto priority = args.optionalOneOf("priority", vocab::TaskPriority::kAll)) {
    checked["priority"] = *priority;
  }
  if (auto due = args.optionalText("dueDate", kMaxDueDate)) checked["dueDate"] = *due;
  if (args.has("isMilestone")) {
    bool milestone = args.flag("isMilestone");
    // Clearing the milestone flag needs no edit rights; only setting it does.
    if (milestone && !canEditTasks(ctx.caller, idea)) {
      throwDenied("Only the Idea Contributor or an editor can mark a milestone.");
    }
    checked["isMilestone"] = milestone;
  }
  if (args.has("needsHelp")) checked["needsHelp"] = args.flag("needsHelp");
  if (args.has("assigneeIds")) {
    Value::List assignees;
    std::set<std::string> seen;
    for (auto& uid : args.idList("assigneeIds", kMaxAssignees)) {
      // Every id is checked against the team before dedup, so one outsider fails the whole call;
      // [a, b, a] is stored as [a, b].
      requireTeamMemberId(idea, uid);
      if (seen.insert(uid).second) assignees.emplace_back(std::move(uid));
    }
    checked["assigneeIds"] = std::move(assignees);
  }
  return checked;
}

Value createTask(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"task"});
  const auto* given = args.find("task");
  if (!given || !given->isMap()) throwInvalid("\"task\" is required.");
  Arguments task_args(*given, {"ideaId", "description", "details", "status", "priority",
                               "assigneeIds", "parentId", "isMilestone", "dueDate", "needsHelp"});
  auto idea_id = task_args.id("ideaId");
  // Called only to validate the description before any read; the value itself is read again in
  // checkedTaskFields.
  task_args.text("description", kMaxDescription);
  auto parent_id = task_args.optionalId("parentId");
  requireActiveAccount(ctx);
  auto idea = loadIdea(ctx.store, idea_id, "Idea not found.");
  requireBoardAccess(ctx.caller, idea.data);

  // The same name list as the outer Arguments: ideaId and parentId are accepted there but ignored,
  // and are set below instead.
  Value::Map fields =
      checkedTaskFields(ctx, *given,
                        {"ideaId", "description", "details", "status", "priority", "assigneeIds",
                         "parentId", "isMilestone", "dueDate", "needsHelp"},
                        idea.data);
  if (parent_id) {
    auto parent = findTask(ctx.store, *parent_id);
    // A parent that is missing or belongs to another idea is refused; this read happens outside
    // any transaction.
    if (!parent || textField(parent->data, "ideaId") != idea_id) {
      throwInvalid("The parent task is not a task of this idea.");
    }
    fields["parentId"] = *parent_id;
  }
  fields["ideaId"] = idea_id;
  // A board card needs a column and a priority; the views always send both.
  fields.try_emplace("status", std::string(TS::ToDo));
  fields.try_emplace("priority", std::string(vocab::TaskPriority::Medium));
  fields.try_emplace("assigneeIds", Value::List{});

  store::WriteBatch batch;
  auto path = batch.add(tasksCollection(), fields);
  ctx.store.commit(batch);
  // The id comes from the path batch.add chose, and it goes into the reply only, not into the
  // stored record.
  fields["id"] = std::string(path.id());
  return fields;
}

Value updateTask(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "fields"});
  auto task_id = args.id("taskId");
  const auto* given = args.find("fields");
  if (!given || !given->isMap()) throwInvalid("\"fields\" is required.");
  requireActiveAccount(ctx);
  auto [task, idea] = loadTaskWithIdea(ctx.store, task_id);
  requireCanEditTasks(ctx.caller, idea.data);
  // The status moves through updateTaskStatus, which keeps the timeline and awards.
  auto fields = checkedTaskFields(
      ctx, *given, {"description", "details", "priority", "dueDate", "isMilestone", "assigneeIds"},
      idea.data);
  // No known field was sent, so there is no write and no error.
  if (fields.empty()) return Value();
  std::vector<store::FieldUpdate> updates;
  for (auto& [name, value] : fields) updates.emplace_back(store::FieldPath({name}), value);
  store::WriteBatch batch;
  batch.update(task.path, std::move(updates));
  ctx.store.commit(batch);
  return Value();
}

Value updateTaskPriority(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "priority"});
  auto task_id = args.id("taskId");
  auto priority = args.oneOf("priority", vocab::TaskPriority::kAll);
  requireActiveAccount(ctx);
  auto [task, idea] = loadTaskWithIdea(ctx.store, task_id);
  requireCanEditTasks(ctx.caller, idea.data);
  store::WriteBatch batch;
  batch.update(task.path, {store::FieldUpdate("priority", priority)});
  ctx.store.commit(batch);
  return Value();
}

Value updateTaskStatus(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId", "status"});
  // The access check waits until the transaction has read the task and its idea.
  auto path = taskPath(args.id("taskId"));
  auto status = args.oneOf("status", TS::kAll);
  requireActiveAccount(ctx);

  // All reads and writes share one transaction, so the previous status is the one being replaced
  // and a task already Done is not awarded twice.
  ctx.store.runTransaction([&](store::Transaction& tx) {
    auto task = tx.get(path);
    if (!task) return;  // a vanished task: nothing to move
    auto idea_id = textField(task->data, "ideaId");
    auto idea = idea_id.empty() ? std::nullopt
                                : tx.get(store::CollectionPath::parse("ideas").document(idea_id));
    if (!idea) throwNotFound("Idea not found.");
    requireBoardAccess(ctx.caller, idea->data);
    // On an open idea, a member who is not assigned, not the owner and not an editor may move a
    // task only to To Do; this check has no exception for administrators.
    if (textField(idea->data, "joinability") == "open" && status != TS::ToDo &&
        !listContains(task->data, "assigneeIds", ctx.caller.uid) &&
        !isOwner(ctx.caller, idea->data) && !isEditor(ctx.caller, idea->data)) {
      throwDenied("Only assigned members can move this task to Doing or Done.");
    }
    // Completion means a change into Done: a move from Done to Done awards nothing and adds no
    // timeline event.
    bool completed = status == TS::Done && textField(task->data, "status") != TS::Done;
    if (const auto* assignees = task->data.find("assigneeIds");
        completed && assignees && assignees->isList()) {
      std::vector<XpAward> awards;
      for (const auto& assignee : assignees->list()) {
        // Non-text entries get no award, and a duplicated id gets one award per occurrence.
        if (assignee.isString()) awards.push_back(XpAward{assignee.string(), kCompletionXp});
      }
      ctx.effects.awardXp(tx, awards);
    }
    const auto* milestone = task->data.find("isMilestone");
    // Only a boolean true milestone adds an event to the idea's timeline, in the same transaction
    // as the status.
    if (completed && milestone && milestone->type() == Value::Type::kBool && milestone->boolean()) {
      Value event = Value::Map{{"taskId", std::string(path.id())},
                               {"taskDescription", textField(task->data, "description")},
                               {"completedAt", isoNow()}};
      tx.update(idea->path, {},
                {store::FieldTransform::arrayUnion("timelineEvents", {std::move(event)})});
    }
    // The status is written last, after the awards and the timeline event.
    tx.update(path, {store::FieldUpdate("status", status)});
  });
  return Value();
}

// The task and every descendant, breadth first, each once.
std::vector<std::string> taskTree(store::Store& store, const std::string& root,
                                  const std::string& idea_id) {
  std::vector<std::string> order;
  std::set<std::string> seen;
  std::deque<std::string> queue{root};
  while (!queue.empty()) {
    auto id = std::move(queue.front());
    queue.pop_front();
    // The seen set keeps a parentId cycle from looping forever and keeps a task reached twice from
    // being deleted twice.
    if (!seen.insert(id).second) continue;
    order.push_back(id);
    store::Query children{tasksCollection()};
    // Both filters keep the walk on this idea, so a child in another idea that names this parent
    // is left alone.
    children.where("parentId", store::FilterOp::kEqual, id)
        .where("ideaId", store::FilterOp::kEqual, idea_id);
    for (const auto& child : store.query(children)) {
      std::string child_id(child.id());
      if (!seen.contains(child_id)) queue.push_back(std::move(child_id));
    }
  }
  return order;
}

Value deleteTask(const ops::CallContext& ctx, const Value& data) {
  Arguments args(data, {"taskId"});
  auto task_id = args.id("taskId");
  requireActiveAccount(ctx);
  auto task = findTask(ctx.store, task_id);
  // A missing task counts as success, so repeated deletes are harmless.
  if (!task) return Value();  // already gone
  auto idea = ideaOfTask(ctx.store, *task);
  requireCanEditTasks(ctx.caller, idea.data);

  // One batch holds the whole tree up to the store's batch bound; a larger
  // tree is deleted in consecutive batches.
  std::vector<store::WriteBatch> batches(1);
  for (const auto& id : taskTree(ctx.store, task_id, std::string(idea.id()))) {
    // A new batch starts once the last one holds kMaxBatchWrites removals; with a bound of 500,
    // 1200 tasks would go in batches of 500, 500 and 200, the root first.
    if (batches.back().size() >= store::kMaxBatchWrites) batches.emplace_back();
    batches.back().remove(taskPath(id));
  }
  // Batches commit one after another, and if a later one fails, tasks removed by earlier ones stay
  // deleted.
  for (const auto& batch : batches) ctx.store.commit(batch);
  return Value();
}

}  // namespace

void addTaskRecordOperations(ops::Operations& ops) {
  ops.add("createTask", createTask);
  ops.add("updateTask", updateTask);
  ops.add("updateTaskStatus", updateTaskStatus);
  ops.add("updateTaskPriority", updateTaskPriority);
  ops.add("deleteTask", deleteTask);
}

}  // namespace quillmere::core::tasks
