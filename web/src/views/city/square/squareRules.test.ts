import { describe, expect, it } from 'vitest';
import type { Idea } from '../../../core/types/idea';
import { deadlineDate, mergePendingVote, snapshotRows, squareReport } from './squareRules';

const ids = (count: number) => Array.from({ length: count }, (_, i) => `e${i}`);

describe('collaboration snapshot', () => {
  it.each([
    [3, undefined, '4/26', '22 executor spots left'],
    [24, undefined, '25/26', '1 executor spot left'],
    [30, 25, '31/26', '0 executor spots left'],
    [0, 4, '1/5', '4 executor spots left'],
  ])('%i executors with team size %s read %s, %s', (executors, maxTeamSize, value, note) => {
    const team = snapshotRows({ executorIds: ids(executors), maxTeamSize })[1];
    expect(team).toEqual({ label: 'Team', value, note });
  });

  it.each([
    ['open', 'Open to join', 'Students can join immediately with the least friction.'],
    ['knock', 'Request to join', 'Students can request access without needing direct outreach first.'],
    ['invite-only', 'Invite only', 'Team access is curated by the idea lead.'],
    [undefined, 'Invite only', 'Team access is curated by the idea lead.'],
  ] as const)('joinability %s reads %s', (joinability, value, note) => {
    expect(snapshotRows({ joinability, executorIds: [] })[0]).toEqual({ label: 'Joining', value, note });
  });

  it('names the team need from involvement and the first two skills', () => {
    const growing = snapshotRows({ executorIds: [], contributorInvolvement: true, skillsRequired: ['Tech', 'Design', 'Law'] })[2];
    expect(growing).toEqual({ label: 'Team Need', value: 'Actively growing the executor team', note: 'Tech, Design' });
    const solo = snapshotRows({ executorIds: [], skillsRequired: [] })[2];
    expect(solo).toEqual({ label: 'Team Need', value: 'Currently solo-led', note: 'General team support' });
  });

  it('shows a date-only deadline on its own day in the viewer locale, or Flexible', () => {
    expect(snapshotRows({ executorIds: [], deadline: '2026-03-05' }, 'en-US')[3]).toEqual({
      label: 'Deadline',
      value: 'Mar 5, 2026',
      note: 'Useful for hackathons and academic milestones',
    });
    expect(snapshotRows({ executorIds: [] }, 'en-US')[3]).toEqual({ label: 'Deadline', value: 'Flexible', note: 'No fixed deadline yet' });
    expect(deadlineDate('not a date')).toBeNull();
  });
});

describe('score block', () => {
  it.each([
    ['no report', { overview: 'O' }, null],
    ['an empty report', { overview: 'O', aiReport: {} }, null],
    ['a report with a summary', { overview: 'O', aiReport: { totalScore: 42, summary: 'S' } }, { totalScore: 42, summary: 'S' }],
    ['a report without a summary', { overview: 'O', aiReport: { totalScore: 7, summary: '' } }, { totalScore: 7, summary: 'O' }],
  ])('%s', (_, idea, expected) => {
    expect(squareReport(idea as Pick<Idea, 'aiReport' | 'overview'>)).toEqual(expected);
  });
});

describe('a vote in flight over the live idea', () => {
  const live = (likes: string[], dislikes: string[]) => ({ id: 'i1', likes, dislikes }) as unknown as Idea;

  it('keeps the pending lists over a live record that has not caught up', () => {
    const merged = mergePendingVote(live(['a'], ['me']), { likes: ['a', 'me'], dislikes: [] });
    expect(merged.keepPending).toBe(true);
    expect(merged.shown).toMatchObject({ likes: ['a', 'me'], dislikes: [] });
  });

  it('drops the pending vote once the live lists hold the same ids, in any order', () => {
    const merged = mergePendingVote(live(['me', 'a', 'b'], []), { likes: ['a', 'me', 'b'], dislikes: [] });
    expect(merged).toEqual({ shown: live(['me', 'a', 'b'], []), keepPending: false });
  });

  it('does not take a same-sized list with another id for agreement', () => {
    expect(mergePendingVote(live(['a', 'b'], []), { likes: ['a', 'me'], dislikes: [] }).keepPending).toBe(true);
  });

  it('shows nothing without a live idea and the live idea without a pending vote', () => {
    expect(mergePendingVote(null, null).shown).toBeNull();
    const record = live([], []);
    expect(mergePendingVote(record, null).shown).toBe(record);
  });
});
