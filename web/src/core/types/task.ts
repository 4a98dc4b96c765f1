import type { TaskPriority, TaskStatus } from '../vocabulary.generated';

/** One card of an idea's task board (`tasks`), plus its id; tasks carry no creation time. */
export interface Task {
  id: string;
  ideaId: string;
  /** What is to be done (the card's title). */
  description: string;
  details?: string;
  status: TaskStatus;
  priority: TaskPriority;
  assigneeIds: string[];
  /** The parent of a subtask; missing for a top-level task. */
  parentId?: string;
  /** Completing a milestone adds a timeline event to the idea. */
  isMilestone?: boolean;
  /** A calendar date (year-month-day); a date-time text is read by its part before "T". */
  dueDate?: string;
  needsHelp?: boolean;
  requestedAssigneeIds?: string[];
}

/** A task as created: everything but the id and the server-kept request list. */
export type TaskInput = Omit<Task, 'id' | 'requestedAssigneeIds'>;

/** The fields the task dialog saves. */
export type TaskUpdate = Partial<Pick<Task, 'description' | 'details' | 'priority' | 'dueDate' | 'isMilestone' | 'assigneeIds'>>;

/** A completed milestone on the idea's `timelineEvents`. */
export interface TimelineEvent {
  taskId: string;
  taskDescription: string;
  /** ISO text. */
  completedAt: string;
}
