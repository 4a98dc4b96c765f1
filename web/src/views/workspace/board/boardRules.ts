/**
 * The task board's rules as plain functions: which cards each column shows under a filter, the
 * header counters, the subtask and due-date labels of a card, and whether a drop may move a task.
 */
import type { Task } from '../../../core/types/task';
import type { IdeaJoinability, TaskPriority, TaskStatus } from '../../../core/vocabulary.generated';

export interface BoardFilter {
  /** "all" or a user id. */
  assignee: string;
  /** "all" or a priority. */
  priority: 'all' | TaskPriority;
  helpNeeded: boolean;
}

export const INITIAL_FILTER: BoardFilter = { assignee: 'all', priority: 'all', helpNeeded: false };

export const BOARD_STATUSES: readonly TaskStatus[] = ['todo', 'doing', 'done'];

export type BoardColumns = Record<TaskStatus, Task[]>;

export function isFilterActive(filter: BoardFilter): boolean {
  return (
    filter.assignee !== INITIAL_FILTER.assignee ||
    filter.priority !== INITIAL_FILTER.priority ||
    filter.helpNeeded !== INITIAL_FILTER.helpNeeded
  );
}

function matchesFilter(task: Task, filter: BoardFilter): boolean {
  if (filter.assignee !== 'all' && !(task.assigneeIds ?? []).includes(filter.assignee)) return false;
  if (filter.priority !== 'all' && task.priority !== filter.priority) return false;
  if (filter.helpNeeded && task.needsHelp !== true) return false;
  return true;
}

/** The top-level tasks that pass the filter, by column, each column in the order delivered. */
export function boardColumns(tasks: readonly Task[], filter: BoardFilter): BoardColumns {
  const columns: BoardColumns = { todo: [], doing: [], done: [] };
  for (const task of tasks) {
    if (task.parentId) continue;
    if (!matchesFilter(task, filter)) continue;
    columns[task.status]?.push(task);
  }
  return columns;
}

export interface BoardCounters {
  /** Assigned to the viewer and not done. */
  mine: number;
  /** In To Do with nobody assigned. */
  readyToClaim: number;
}

export function boardCounters(columns: BoardColumns, viewerId: string | null | undefined): BoardCounters {
  let mine = 0;
  for (const status of BOARD_STATUSES) {
    if (status === 'done' || !viewerId) continue;
    for (const task of columns[status]) if ((task.assigneeIds ?? []).includes(viewerId)) mine += 1;
  }
  const readyToClaim = columns.todo.filter((task) => (task.assigneeIds ?? []).length === 0).length;
  return { mine, readyToClaim };
}

export interface SubtaskProgress {
  done: number;
  total: number;
}

/** Per parent id, how many of its direct subtasks exist and how many are done (over all tasks). */
export function subtaskProgressByParent(tasks: readonly Task[]): Map<string, SubtaskProgress> {
  const progress = new Map<string, SubtaskProgress>();
  for (const task of tasks) {
    if (!task.parentId) continue;
    const entry = progress.get(task.parentId) ?? { done: 0, total: 0 };
    entry.total += 1;
    if (task.status === 'done') entry.done += 1;
    progress.set(task.parentId, entry);
  }
  return progress;
}

const DATE_PART = /^(\d{4})-(\d{2})-(\d{2})$/;

/** The calendar date of a stored due date: the whole text, or its part before "T". */
export function dueDatePart(dueDate: string | undefined | null): string {
  if (!dueDate) return '';
  const index = dueDate.indexOf('T');
  return index < 0 ? dueDate : dueDate.slice(0, index);
}

/** The calendar date as a UTC midnight, or null when it is not a year-month-day date. */
function calendarDateUtc(dueDate: string): Date | null {
  const match = DATE_PART.exec(dueDatePart(dueDate));
  if (match === null) return null;
  const date = new Date(Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])));
  return Number.isNaN(date.getTime()) ? null : date;
}

// One formatter for every card: building one per call is costly on a board of hundreds.
const DUE_FORMAT = new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric', timeZone: 'UTC' });

/** "Mar 5": the short month name and the day, in UTC so a stored calendar date shows unchanged. */
export function dueDateLabel(dueDate: string | undefined | null): string {
  if (!dueDate) return '';
  const date = calendarDateUtc(dueDate);
  return date === null ? dueDate : DUE_FORMAT.format(date);
}

/** The due date as an instant: a bare date is midnight UTC, a date-time is read as written. */
function dueInstant(dueDate: string): number {
  if (!dueDate.includes('T')) return calendarDateUtc(dueDate)?.getTime() ?? Number.NaN;
  return new Date(dueDate).getTime();
}

/** A task not done whose due instant lies before the start of the viewer's current day. */
export function isOverdue(task: Pick<Task, 'status' | 'dueDate'>, now: Date): boolean {
  if (task.status === 'done' || !task.dueDate) return false;
  const startOfToday = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  const due = dueInstant(task.dueDate);
  return !Number.isNaN(due) && due < startOfToday;
}

export interface MoveViewer {
  viewerId: string | null | undefined;
  isIC: boolean;
  isEditor: boolean;
  joinability: IdeaJoinability | string | undefined;
}

export type MoveDecision = 'unchanged' | 'refused' | 'move';

export const OPEN_IDEA_MOVE_REFUSAL = 'Only assigned members can move this task to Doing or Done.';

/**
 * What a drop of the task on a column does. On an "open" idea only the task's assignees, the Idea
 * Contributor and editors move it forward; anyone on the board may move it back to To Do.
 */
export function decideMove(task: Task | undefined, target: TaskStatus, viewer: MoveViewer): MoveDecision {
  if (task === undefined || task.status === target) return 'unchanged';
  if (
    viewer.joinability === 'open' &&
    target !== 'todo' &&
    !(viewer.viewerId && (task.assigneeIds ?? []).includes(viewer.viewerId)) &&
    !viewer.isIC &&
    !viewer.isEditor
  ) {
    return 'refused';
  }
  return 'move';
}
