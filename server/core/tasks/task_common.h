// Pieces shared by the task operation files: paths, loading a task with its
// idea, and who may do what on a board.
//
// Access: the board belongs to the idea's team. Members (the Idea Contributor
// and the executors) create tasks, move them, take them, ask for help and ask
// to work on them; the Idea Contributor, editors and administrators also edit,
// re-prioritise, delete and assign others; the Idea Contributor and editors
// decide requests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ops/operations.h"
#include "platform/store/store.h"

namespace quillmere::core::tasks {

store::CollectionPath tasksCollection();
store::DocumentPath taskPath(std::string_view task_id);

struct TaskWithIdea {
  store::Document task;
  store::Document idea;
};

// The task, or nullopt.
std::optional<store::Document> findTask(store::Store& store, std::string_view task_id);
// The task (not-found "Task not found.") and its idea (not-found "Idea not found.").
TaskWithIdea loadTaskWithIdea(store::Store& store, std::string_view task_id);
// The idea of a task already read.
store::Document ideaOfTask(store::Store& store, const store::Document& task);

// The Idea Contributor, an editor or an administrator.
bool canEditTasks(const api::Caller& caller, const store::Value& idea);
void requireCanEditTasks(const api::Caller& caller, const store::Value& idea);
// A team member or an administrator.
void requireBoardAccess(const api::Caller& caller, const store::Value& idea);
// Refuses an id that is not on the idea's team.
void requireTeamMemberId(const store::Value& idea, std::string_view uid);

void addTaskRecordOperations(ops::Operations& ops);
void addTaskAssignmentOperations(ops::Operations& ops);

}  // namespace quillmere::core::tasks
