/**
 * The workshop's derived values: who the viewer is on the team, the counters in its header, the
 * "Start Here" suggestion and the tab named in the address. Pure functions of the idea, the
 * tasks and the viewer, recomputed on every change of any of them.
 */
import type { AIReport, RoadmapStep } from '../../../core/types/aiReport';
import type { Idea, TimelineEvent } from '../../../core/types/idea';
import type { Task } from '../../../core/types/task';

export type WorkshopTab = 'board' | 'timeline' | 'guide' | 'discussion';

export const WORKSHOP_TABS: readonly WorkshopTab[] = ['board', 'timeline', 'guide', 'discussion'];

export type WorkshopIdea = Pick<Idea, 'icUserId' | 'executorIds' | 'editorIds' | 'icPlan'>;
export interface WorkshopViewer {
  id: string;
  isAdmin?: boolean;
}

export interface WorkshopRoles {
  onTeam: boolean;
  isIc: boolean;
  isExecutor: boolean;
  isEditor: boolean;
  /** Idea Contributor, editor or administrator: may edit and delete tasks. */
  canEdit: boolean;
  /** An executor whose approval or rejection is on the plan. */
  hasVoted: boolean;
}

export function workshopRoles(idea: WorkshopIdea, viewer: WorkshopViewer | null): WorkshopRoles {
  const uid = viewer?.id ?? '';
  if (uid === '') return { onTeam: false, isIc: false, isExecutor: false, isEditor: false, canEdit: false, hasVoted: false };
  const isIc = idea.icUserId === uid;
  const isExecutor = (idea.executorIds ?? []).includes(uid);
  const isEditor = (idea.editorIds ?? []).includes(uid);
  const plan = idea.icPlan;
  const hasVoted =
    isExecutor &&
    plan !== undefined &&
    ((plan.approvals ?? []).includes(uid) || (plan.rejections ?? []).some((entry) => entry.userId === uid));
  return {
    onTeam: isIc || isExecutor,
    isIc,
    isExecutor,
    isEditor,
    canEdit: isIc || isEditor || viewer?.isAdmin === true,
    hasVoted,
  };
}

export interface TaskCounters {
  topLevel: Task[];
  /** Top-level tasks assigned to the viewer and not done. */
  myTasks: Task[];
  /** Top-level tasks in To Do with nobody assigned. */
  readyToClaim: Task[];
  /** Every task asking for help, subtasks included. */
  helpNeeded: Task[];
}

export function taskCounters(tasks: readonly Task[], viewerId: string): TaskCounters {
  const topLevel = tasks.filter((task) => task.parentId === undefined || task.parentId === null || task.parentId === '');
  return {
    topLevel,
    myTasks: topLevel.filter((task) => viewerId !== '' && (task.assigneeIds ?? []).includes(viewerId) && task.status !== 'done'),
    readyToClaim: topLevel.filter((task) => task.status === 'todo' && (task.assigneeIds ?? []).length === 0),
    helpNeeded: tasks.filter((task) => task.needsHelp === true),
  };
}

/** Completed milestones; the entries recording that someone left the idea are not milestones. */
export function milestones(events: readonly TimelineEvent[] | undefined): TimelineEvent[] {
  return (events ?? []).filter((event) => !String(event.taskDescription ?? '').toLowerCase().includes('left the idea'));
}

/** The stored report when it is a structured record (older ideas may hold text or nothing). */
export function structuredReport(report: unknown): AIReport | null {
  return typeof report === 'object' && report !== null && !Array.isArray(report) ? (report as AIReport) : null;
}

export function roadmapOf(report: AIReport | null): RoadmapStep[] {
  return Array.isArray(report?.executionRoadmap) ? report.executionRoadmap : [];
}

export interface Suggestion {
  label: string;
  hint: string;
  tab: WorkshopTab;
}

const tasksWord = (count: number) => `${count} ${count === 1 ? 'task' : 'tasks'}`;

/** The "Start Here" card: the first rule that holds decides. */
export function suggestion(myTaskCount: number, readyCount: number, next: RoadmapStep | undefined): Suggestion {
  if (myTaskCount > 0) {
    return { label: 'Continue my tasks', hint: `${tasksWord(myTaskCount)} already assigned to you. Pick up where you left off.`, tab: 'board' };
  }
  if (readyCount > 0) {
    return { label: 'Pick a task', hint: `${tasksWord(readyCount)} are ready to claim right now.`, tab: 'board' };
  }
  if (next !== undefined) return { label: 'Review the next milestone', hint: next.action, tab: 'timeline' };
  return { label: 'Start a team conversation', hint: 'Use the discussion space to decide the next concrete move together.', tab: 'discussion' };
}

/** The tab an address's `tab` parameter names, or null when it names none (the parameter then stays). */
export function tabFromAddress(value: string | null): WorkshopTab | null {
  return value !== null && (WORKSHOP_TABS as readonly string[]).includes(value) ? (value as WorkshopTab) : null;
}
