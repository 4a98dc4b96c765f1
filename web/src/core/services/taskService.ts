/**
 * The task board's writes. Each is a server operation that checks the caller's place on the
 * idea's team and keeps the side effects together: milestone timeline events, the completion
 * points, and the notifications about assignments, help and requests to work on a task.
 */
import type { Task, TaskInput, TaskUpdate } from '../types/task';
import type { TaskPriority, TaskStatus } from '../vocabulary.generated';
import * as operations from './operations.generated';

/** Adds the task and returns it with its new id. */
export function createTask(task: TaskInput): Promise<Task> {
  return operations.createTask({ task });
}

/** Changes the dialog's fields (leave out an empty `dueDate` to keep the stored one). */
export async function updateTask(taskId: string, fields: TaskUpdate): Promise<void> {
  await operations.updateTask({ taskId, fields });
}

/** Moves the task; reaching "done" records a milestone and awards each assignee. */
export async function updateTaskStatus(taskId: string, status: TaskStatus): Promise<void> {
  await operations.updateTaskStatus({ taskId, status });
}

export async function updateTaskPriority(taskId: string, priority: TaskPriority): Promise<void> {
  await operations.updateTaskPriority({ taskId, priority });
}

/** Deletes the task and all its subtasks. */
export async function deleteTask(taskId: string): Promise<void> {
  await operations.deleteTask({ taskId });
}

/** Adds the assignee; taking a task is assigneeId = assignerId = the viewer. */
export async function assignTask(taskId: string, assigneeId: string, assignerId: string): Promise<void> {
  await operations.assignTask({ taskId, assigneeId, assignerId });
}

export async function leaveTask(taskId: string, userId: string): Promise<void> {
  await operations.leaveTask({ taskId, userId });
}

export async function toggleHelpRequest(taskId: string, userId: string): Promise<void> {
  await operations.toggleHelpRequest({ taskId, userId });
}

export async function requestToWorkOnTask(taskId: string, userId: string): Promise<void> {
  await operations.requestToWorkOnTask({ taskId, userId });
}

export async function approveTaskRequest(taskId: string, requesterId: string, approverId: string): Promise<void> {
  await operations.approveTaskRequest({ taskId, requesterId, approverId });
}

export async function rejectTaskRequest(
  taskId: string,
  requesterId: string,
  rejecterId: string,
  reason: string,
): Promise<void> {
  await operations.rejectTaskRequest({ taskId, requesterId, rejecterId, reason });
}
