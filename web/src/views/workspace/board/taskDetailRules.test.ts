import { describe, expect, it } from 'vitest';
import type { Task } from '../../../core/types/task';
import { buildTaskUpdate, editableCopy, withAssignee } from './taskDetailRules';

const base: Task = { id: 't1', ideaId: 'i1', description: 'Write', status: 'doing', priority: 'Low', assigneeIds: ['a'] };

describe('task dialog update', () => {
  it.each<[string, Partial<Task>, Record<string, unknown>, Record<string, unknown>]>([
    ['leaves unset fields out', {}, {}, { description: 'Write', priority: 'Low', assigneeIds: ['a'] }],
    [
      'writes every set field',
      { details: 'More', dueDate: '2025-03-05', isMilestone: false },
      {},
      { description: 'Write', priority: 'Low', assigneeIds: ['a'], details: 'More', dueDate: '2025-03-05', isMilestone: false },
    ],
    // The cleared date field keeps the stored date.
    ['a cleared due date is not written', { dueDate: '2025-03-05' }, { dueDate: '' }, { description: 'Write', priority: 'Low', assigneeIds: ['a'] }],
    // An untouched date-time is written back as stored, not cut to its date.
    ['an untouched date-time stays whole', { dueDate: '2025-03-05T10:00:00Z' }, {}, { description: 'Write', priority: 'Low', assigneeIds: ['a'], dueDate: '2025-03-05T10:00:00Z' }],
    ['an emptied details text is written', { details: 'Old' }, { details: '' }, { description: 'Write', priority: 'Low', assigneeIds: ['a'], details: '' }],
  ])('%s', (_name, stored, edits, expected) => {
    const copy = { ...editableCopy({ ...base, ...stored }), ...edits };
    expect(buildTaskUpdate(copy)).toEqual(expected);
  });

  it('never writes the status, so a move by someone else while the dialog was open stands', () => {
    expect(buildTaskUpdate(editableCopy(base))).not.toHaveProperty('status');
  });

  it('copies the assignee list so edits do not touch the shown task', () => {
    const copy = editableCopy(base);
    copy.assigneeIds.push('b');
    expect(base.assigneeIds).toEqual(['a']);
  });
});

describe('assignee ticks', () => {
  it.each<[string[], string, boolean, string[]]>([
    [['a', 'b'], 'c', true, ['a', 'b', 'c']],
    [['a', 'b', 'c'], 'b', false, ['a', 'c']],
    [['a'], 'a', true, ['a']],
    [[], 'a', false, []],
  ])('%o with %s ticked %s', (list, member, ticked, expected) => {
    expect(withAssignee(list, member, ticked)).toEqual(expected);
  });
});
