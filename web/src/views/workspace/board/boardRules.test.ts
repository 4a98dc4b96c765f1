import { describe, expect, it } from 'vitest';
import type { Task } from '../../../core/types/task';
import {
  INITIAL_FILTER,
  boardColumns,
  boardCounters,
  decideMove,
  dueDateLabel,
  isFilterActive,
  isOverdue,
  subtaskProgressByParent,
  type BoardFilter,
  type MoveViewer,
} from './boardRules';

function task(id: string, fields: Partial<Task> = {}): Task {
  return { id, ideaId: 'idea1', description: id, status: 'todo', priority: 'Medium', assigneeIds: [], ...fields };
}

// A small board: "me" and "ann" on the team; s1..s3 are subtasks of a1.
const TASKS: Task[] = [
  task('a1', { assigneeIds: ['me'], needsHelp: true, priority: 'High' }),
  task('s1', { parentId: 'a1', assigneeIds: ['me'], needsHelp: true, priority: 'High', status: 'done' }),
  task('b1', { status: 'doing', assigneeIds: ['ann'], priority: 'Low' }),
  task('c1'),
  task('d1', { status: 'done', assigneeIds: ['me'], needsHelp: true }),
  task('s2', { parentId: 'a1', status: 'doing' }),
  task('e1', { status: 'doing', assigneeIds: ['me', 'ann'] }),
  task('s3', { parentId: 'b1', needsHelp: true, assigneeIds: ['ann'] }),
  task('f1', { priority: 'High' }),
];

const ids = (list: Task[]) => list.map((entry) => entry.id);

describe('board columns under a filter', () => {
  it.each<[string, Partial<BoardFilter>, { todo: string[]; doing: string[]; done: string[] }, { mine: number; readyToClaim: number }]>([
    ['no filter keeps delivery order', {}, { todo: ['a1', 'c1', 'f1'], doing: ['b1', 'e1'], done: ['d1'] }, { mine: 2, readyToClaim: 2 }],
    ['one assignee', { assignee: 'ann' }, { todo: [], doing: ['b1', 'e1'], done: [] }, { mine: 1, readyToClaim: 0 }],
    ['priority', { priority: 'High' }, { todo: ['a1', 'f1'], doing: [], done: [] }, { mine: 1, readyToClaim: 1 }],
    ['help needed only', { helpNeeded: true }, { todo: ['a1'], doing: [], done: ['d1'] }, { mine: 1, readyToClaim: 0 }],
    ['just me and help needed', { assignee: 'me', helpNeeded: true }, { todo: ['a1'], doing: [], done: ['d1'] }, { mine: 1, readyToClaim: 0 }],
    // s3 alone matches: a subtask never becomes a card.
    ['a filter only a subtask matches', { assignee: 'ann', helpNeeded: true }, { todo: [], doing: [], done: [] }, { mine: 0, readyToClaim: 0 }],
    ['all three', { assignee: 'me', priority: 'Low', helpNeeded: true }, { todo: [], doing: [], done: [] }, { mine: 0, readyToClaim: 0 }],
  ])('%s', (_name, filter, expected, counters) => {
    const columns = boardColumns(TASKS, { ...INITIAL_FILTER, ...filter });
    expect({ todo: ids(columns.todo), doing: ids(columns.doing), done: ids(columns.done) }).toEqual(expected);
    expect(boardCounters(columns, 'me')).toEqual(counters);
  });

  it('counts nothing as mine without a viewer', () => {
    expect(boardCounters(boardColumns(TASKS, INITIAL_FILTER), null).mine).toBe(0);
  });

  it.each<[Partial<BoardFilter>, boolean]>([
    [{}, false],
    [{ assignee: 'me' }, true],
    [{ priority: 'Low' }, true],
    [{ helpNeeded: true }, true],
  ])('filter %o is active: %s', (filter, active) => {
    expect(isFilterActive({ ...INITIAL_FILTER, ...filter })).toBe(active);
  });
});

describe('subtask progress', () => {
  it('counts every subtask of a parent, whatever the filter shows', () => {
    const progress = subtaskProgressByParent(TASKS);
    expect(progress.get('a1')).toEqual({ done: 1, total: 2 });
    expect(progress.get('b1')).toEqual({ done: 0, total: 1 });
    expect(progress.has('c1')).toBe(false);
  });
});

describe('due dates', () => {
  it.each([
    ['2025-03-05', 'Mar 5'],
    ['2025-12-31', 'Dec 31'],
    // The date part before "T" is shown, whatever the time zone of the viewer.
    ['2025-01-01T23:30:00.000Z', 'Jan 1'],
    ['2025-07-04T00:00:00-10:00', 'Jul 4'],
    ['', ''],
  ])('%s reads %s', (dueDate, label) => {
    expect(dueDateLabel(dueDate)).toBe(label);
  });

  // The viewer's clock: 10:00 local time on 10 March 2025.
  const now = new Date(2025, 2, 10, 10, 0, 0);
  const startOfToday = new Date(2025, 2, 10);
  const localIso = (date: Date) => date.toISOString();
  it.each<[string, Partial<Task>, boolean]>([
    ['a date two days back in doing', { status: 'doing', dueDate: '2025-03-08' }, true],
    ['the same task done', { status: 'done', dueDate: '2025-03-08' }, false],
    ['a date in the future', { status: 'todo', dueDate: '2025-03-20' }, false],
    ['no due date', { status: 'todo' }, false],
    ['a date-time just before the local day began', { status: 'todo', dueDate: localIso(new Date(startOfToday.getTime() - 1000)) }, true],
    ['a date-time at the start of the local day', { status: 'todo', dueDate: localIso(startOfToday) }, false],
    ['text that is no date', { status: 'todo', dueDate: 'soon' }, false],
  ])('%s', (_name, fields, overdue) => {
    expect(isOverdue({ status: 'todo', ...fields }, now)).toBe(overdue);
  });
});

describe('moves', () => {
  const viewer = (fields: Partial<MoveViewer> = {}): MoveViewer => ({
    viewerId: 'me',
    isIC: false,
    isEditor: false,
    joinability: 'open',
    ...fields,
  });
  const unassigned = task('t', { status: 'todo' });
  const unassignedDoing = task('t', { status: 'doing' });
  const mine = task('t', { status: 'todo', assigneeIds: ['ann', 'me'] });

  it.each<[string, Task | undefined, 'todo' | 'doing' | 'done', MoveViewer, string]>([
    ['onto its own column', unassigned, 'todo', viewer(), 'unchanged'],
    ['an unknown task', undefined, 'doing', viewer(), 'unchanged'],
    ['open idea, not assigned, to Doing', unassigned, 'doing', viewer(), 'refused'],
    ['open idea, not assigned, to Done', unassignedDoing, 'done', viewer(), 'refused'],
    ['open idea, not assigned, back to To Do', unassignedDoing, 'todo', viewer(), 'move'],
    ['open idea, assigned', mine, 'done', viewer(), 'move'],
    ['open idea, Idea Contributor', unassigned, 'done', viewer({ isIC: true }), 'move'],
    ['open idea, editor', unassigned, 'doing', viewer({ isEditor: true }), 'move'],
    ['open idea, no viewer', unassigned, 'doing', viewer({ viewerId: null }), 'refused'],
    ['knock idea, anyone', unassigned, 'done', viewer({ joinability: 'knock' }), 'move'],
    ['invite-only idea, anyone', unassigned, 'doing', viewer({ joinability: 'invite-only' }), 'move'],
    ['idea without joinability', unassigned, 'doing', viewer({ joinability: undefined }), 'move'],
  ])('%s', (_name, moved, target, who, decision) => {
    expect(decideMove(moved, target, who)).toBe(decision);
  });
});
