import { describe, expect, it } from 'vitest';
import type { RoadmapStep } from '../../../core/types/aiReport';
import type { ICPlan } from '../../../core/types/idea';
import type { Task } from '../../../core/types/task';
import { milestones, roadmapOf, structuredReport, suggestion, tabFromAddress, taskCounters, workshopRoles } from './workshopRules';

const task = (id: string, fields: Partial<Task> = {}): Task => ({
  id,
  ideaId: 'i1',
  description: id,
  status: 'todo',
  priority: 'Medium',
  assigneeIds: [],
  ...fields,
});

const step = (action: string): RoadmapStep => ({ action, deliverable: `${action} done`, tools: '', duration: '' });

describe('suggestion', () => {
  it.each([
    [1, 0, undefined, 'Continue my tasks', '1 task already assigned to you. Pick up where you left off.', 'board'],
    [2, 5, step('Ship'), 'Continue my tasks', '2 tasks already assigned to you. Pick up where you left off.', 'board'],
    [0, 1, step('Ship'), 'Pick a task', '1 task are ready to claim right now.', 'board'],
    [0, 3, undefined, 'Pick a task', '3 tasks are ready to claim right now.', 'board'],
    [0, 0, step('Interview ten users'), 'Review the next milestone', 'Interview ten users', 'timeline'],
    [0, 0, undefined, 'Start a team conversation', 'Use the discussion space to decide the next concrete move together.', 'discussion'],
  ])('%i mine, %i ready, next %o → %s', (mine, ready, next, label, hint, tab) => {
    expect(suggestion(mine, ready, next)).toEqual({ label, hint, tab });
  });
});

describe('taskCounters', () => {
  const tasks = [
    task('mine-todo', { assigneeIds: ['me'] }),
    task('mine-doing', { assigneeIds: ['me', 'other'], status: 'doing' }),
    task('mine-done', { assigneeIds: ['me'], status: 'done' }),
    task('open', {}),
    task('open-doing', { status: 'doing' }),
    task('theirs', { assigneeIds: ['other'], needsHelp: true }),
    // Subtasks: never mine or ready to claim, but they count when they need help.
    task('sub-open', { parentId: 'open' }),
    task('sub-mine', { parentId: 'mine-todo', assigneeIds: ['me'], needsHelp: true }),
    task('sub-help', { parentId: 'open', needsHelp: true, status: 'done' }),
  ];

  it('counts my unfinished and unclaimed to-do tasks among the top-level ones only', () => {
    const counts = taskCounters(tasks, 'me');
    expect(counts.topLevel.map((t) => t.id)).toEqual(['mine-todo', 'mine-doing', 'mine-done', 'open', 'open-doing', 'theirs']);
    expect(counts.myTasks.map((t) => t.id)).toEqual(['mine-todo', 'mine-doing']);
    expect(counts.readyToClaim.map((t) => t.id)).toEqual(['open']);
  });

  it('counts help requests on subtasks too, whatever their status', () => {
    expect(taskCounters(tasks, 'me').helpNeeded.map((t) => t.id)).toEqual(['theirs', 'sub-mine', 'sub-help']);
  });

  it('finds no tasks of a viewer without an id', () => {
    expect(taskCounters([task('x', { assigneeIds: [''] })], '').myTasks).toEqual([]);
  });
});

describe('milestones', () => {
  it.each([
    ['Launch the beta', 1],
    ['Ada left the idea', 0],
    ['Ada LEFT THE IDEA', 0],
    ['Ada Left The Idea.', 0],
    ['Left the ideation workshop', 0],
    ['left idea', 1],
  ])('"%s" counts %i', (taskDescription, count) => {
    expect(milestones([{ taskId: 't', taskDescription, completedAt: '2026-01-01T00:00:00Z' }])).toHaveLength(count);
  });

  it('reads a missing list as empty', () => {
    expect(milestones(undefined)).toEqual([]);
  });
});

describe('workshopRoles', () => {
  const plan = (approvals: string[], rejections: string[]): ICPlan => ({
    status: 'proposed',
    approvals,
    rejections: rejections.map((userId) => ({ userId, reason: '' })),
    phases: [],
  });
  const idea = (icPlan?: ICPlan) => ({ icUserId: 'ic', executorIds: ['ex', 'ed'], editorIds: ['ed', 'outsider-editor'], icPlan });

  it.each([
    ['the Idea Contributor', { id: 'ic' }, { onTeam: true, isIc: true, isExecutor: false, isEditor: false, canEdit: true }],
    ['an executor', { id: 'ex' }, { onTeam: true, isIc: false, isExecutor: true, isEditor: false, canEdit: false }],
    ['an executor and editor', { id: 'ed' }, { onTeam: true, isIc: false, isExecutor: true, isEditor: true, canEdit: true }],
    ['an editor outside the team', { id: 'outsider-editor' }, { onTeam: false, isIc: false, isExecutor: false, isEditor: true, canEdit: true }],
    ['an administrator outside the team', { id: 'admin', isAdmin: true }, { onTeam: false, isIc: false, isExecutor: false, isEditor: false, canEdit: true }],
    ['a signed-in outsider', { id: 'nobody' }, { onTeam: false, isIc: false, isExecutor: false, isEditor: false, canEdit: false }],
  ])('%s', (_who, viewer, expected) => {
    expect(workshopRoles(idea(), viewer)).toEqual({ ...expected, hasVoted: false });
  });

  it('gives nothing to a signed-out viewer', () => {
    expect(workshopRoles(idea(), null)).toMatchObject({ onTeam: false, canEdit: false });
  });

  it.each([
    ['an approving executor', 'ex', plan(['ex'], []), true],
    ['a rejecting executor', 'ex', plan([], ['ex']), true],
    ['an executor who has not voted', 'ex', plan(['ed'], ['ed']), false],
    ['the Idea Contributor, who does not vote', 'ic', plan(['ic'], []), false],
  ])('has voted: %s', (_who, id, icPlan, voted) => {
    expect(workshopRoles(idea(icPlan), { id }).hasVoted).toBe(voted);
  });
});

describe('tabFromAddress', () => {
  it.each([
    ['discussion', 'discussion'],
    ['board', 'board'],
    ['timeline', 'timeline'],
    ['guide', 'guide'],
    ['chat', null],
    ['Board', null],
    ['', null],
    [null, null],
  ])('%o → %o', (value, tab) => {
    expect(tabFromAddress(value)).toBe(tab);
  });
});

describe('structuredReport and roadmapOf', () => {
  it.each([
    ['a record', { executionRoadmap: [step('a')] }, 1],
    ['a record without a roadmap', { summary: 'x' }, 0],
    ['text', 'An old text report', 0],
    ['nothing', null, 0],
    ['a list', [step('a')], 0],
  ])('%s gives %i steps', (_name, report, steps) => {
    expect(roadmapOf(structuredReport(report))).toHaveLength(steps);
  });
});
