/*
 * Shared helpers for the task operations: building task paths, reading a task and then its idea by
 * the task's ideaId, and access checks that throw. loadTaskWithIdea reads outside any transaction.
 * It fails with not-found for a missing task, or for an ideaId that is empty or names no idea.
 * addTaskOperations registers the record operations and the assignment operations together.
 */
#include "core/tasks/task_common.h"

#include "core/ideas/idea_access.h"
#include "core/ops_support/access.h"
#include "core/ops_support/arguments.h"
#include "core/tasks/task_operations.h"

namespace quillmere::core {
namespace tasks {

using namespace ops_support;

store::CollectionPath tasksCollection() { return store::CollectionPath::parse("tasks"); }

store::DocumentPath taskPath(std::string_view task_id) {
  return tasksCollection().document(task_id);
}

std::optional<store::Document> findTask(store::Store& store, std::string_view task_id) {
  return store.get(taskPath(task_id));
}

store::Document ideaOfTask(store::Store& store, const store::Document& task) {
  auto idea_id = textField(task.data, "ideaId");
  if (idea_id.empty()) throwNotFound("Idea not found.");
  return loadIdea(store, idea_id, "Idea not found.");
}

TaskWithIdea loadTaskWithIdea(store::Store& store, std::string_view task_id) {
  auto task = findTask(store, task_id);
  if (!task) throwNotFound("Task not found.");
  auto idea = ideaOfTask(store, *task);
  return {std::move(*task), std::move(idea)};
}

bool canEditTasks(const api::Caller& caller, const store::Value& idea) {
  // Administrators pass here without being on the team.
  return caller.admin || isOwner(caller, idea) || isEditor(caller, idea);
}

void requireCanEditTasks(const api::Caller& caller, const store::Value& idea) {
  if (!canEditTasks(caller, idea)) {
    throwDenied("Only the Idea Contributor or an editor can change this task.");
  }
}

void requireBoardAccess(const api::Caller& caller, const store::Value& idea) {
  if (!caller.admin) requireMember(caller, idea);
}

void requireTeamMemberId(const store::Value& idea, std::string_view uid) {
  // The check runs on a caller built from the given id alone, so it tests that id's membership and
  // not the calling user's.
  if (!isTeamMember(api::Caller{.uid = std::string(uid)}, idea)) {
    throwInvalid("Tasks can only be assigned to members of this idea's team.");
  }
}

}  // namespace tasks

void addTaskOperations(ops::Operations& ops) {
  tasks::addTaskRecordOperations(ops);
  tasks::addTaskAssignmentOperations(ops);
}

}  // namespace quillmere::core
