/** The task dialog's working copy and the update it saves. */
import type { Task, TaskUpdate } from '../../../core/types/task';

/** The fields the dialog edits; missing ones stay missing until the viewer sets them. */
export type EditableTask = Required<Pick<Task, 'description' | 'priority' | 'assigneeIds'>> &
  Pick<Task, 'details' | 'dueDate' | 'isMilestone'>;

export function editableCopy(task: Task): EditableTask {
  const copy: EditableTask = {
    description: task.description ?? '',
    priority: task.priority,
    assigneeIds: [...(task.assigneeIds ?? [])],
  };
  if (task.details !== undefined) copy.details = task.details;
  if (task.dueDate !== undefined) copy.dueDate = task.dueDate;
  if (task.isMilestone !== undefined) copy.isMilestone = task.isMilestone;
  return copy;
}

/**
 * The fields "Save Changes" writes. Unset fields are left out, and so is a cleared due date: the
 * date field cannot express "no date", so clearing it keeps the stored one.
 */
export function buildTaskUpdate(edited: EditableTask): TaskUpdate {
  const update: TaskUpdate = {
    description: edited.description,
    priority: edited.priority,
    assigneeIds: edited.assigneeIds,
  };
  if (edited.details !== undefined) update.details = edited.details;
  if (edited.dueDate !== undefined && edited.dueDate !== '') update.dueDate = edited.dueDate;
  if (edited.isMilestone !== undefined) update.isMilestone = edited.isMilestone;
  return update;
}

/** Ticking appends the member, unticking removes them; the order of the others is kept. */
export function withAssignee(assigneeIds: readonly string[], memberId: string, assigned: boolean): string[] {
  const others = assigneeIds.filter((id) => id !== memberId);
  return assigned ? [...others, memberId] : others;
}
