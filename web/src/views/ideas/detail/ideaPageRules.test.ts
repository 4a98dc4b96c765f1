import { describe, expect, it } from 'vitest';
import type { AIReport } from '../../../core/types/aiReport';
import { IdeaProgressStage } from '../../../core/vocabulary';
import { applyVote, isMonetizationUnlocked, leaveWaitHours, scoreBoxFor, teamAvatars, withMatchingVisibility } from './ideaPageRules';

const report = { totalScore: 42, summary: 'S' } as AIReport;

describe('score box', () => {
  it.each([
    [IdeaProgressStage.IdeaCollection, { kind: 'early' }],
    [IdeaProgressStage.TeamBuilding, { kind: 'early' }],
    [IdeaProgressStage.Research, { kind: 'score', totalScore: 42 }],
    [IdeaProgressStage.Prototyping, { kind: 'score', totalScore: 42 }],
  ])('%s', (progressStage, expected) => {
    expect(scoreBoxFor({ progressStage, aiReport: report })).toEqual(expected);
  });

  it('is missing without a report', () => {
    expect(scoreBoxFor({ progressStage: IdeaProgressStage.MVP, aiReport: null })).toBeNull();
    expect(scoreBoxFor({ progressStage: IdeaProgressStage.MVP })).toBeNull();
    expect(scoreBoxFor({ progressStage: IdeaProgressStage.MVP, aiReport: {} as AIReport })).toBeNull();
  });
});

describe('monetization hub lock', () => {
  it.each([
    [IdeaProgressStage.IdeaCollection, false],
    [IdeaProgressStage.Prototyping, false],
    [IdeaProgressStage.MVP, true],
    [IdeaProgressStage.Monetization, true],
    ['Some retired stage', false],
  ])('%s unlocked: %s', (stage, expected) => {
    expect(isMonetizationUnlocked(stage)).toBe(expected);
  });
});

describe('team avatars', () => {
  it.each([
    [3, 3, 0],
    [4, 4, 0],
    [6, 4, 2],
  ])('%i members show %i avatars and +%i', (count, shown, more) => {
    const result = teamAvatars(Array.from({ length: count }, (_, index) => index));
    expect(result.shown).toHaveLength(shown);
    expect(result.more).toBe(more);
  });
});

describe('leave wait', () => {
  const hour = 60 * 60 * 1000;
  const minute = 60 * 1000;
  it.each([
    ['no attempt yet', null, 0, 0],
    ['23 h 1 min left', 0, 59 * minute, 24],
    ['exactly 1 h left', 0, 23 * hour, 1],
    ['1 ms left', 0, 24 * hour - 1, 1],
    ['24 h passed', 0, 24 * hour, 0],
  ])('%s', (_name, last, now, hours) => {
    expect(leaveWaitHours(last, now)).toBe(hours);
  });
});

describe('votes', () => {
  it.each([
    ['a like after a dislike drops the dislike', { likes: [], dislikes: ['me'] }, 'like', { likes: ['me'], dislikes: [] }],
    ['a second like takes it back', { likes: ['x', 'me'], dislikes: [] }, 'like', { likes: ['x'], dislikes: [] }],
    ['a dislike after a like drops the like', { likes: ['me'], dislikes: ['x'] }, 'dislike', { likes: [], dislikes: ['x', 'me'] }],
    ['a second dislike takes it back', { likes: [], dislikes: ['me'] }, 'dislike', { likes: [], dislikes: [] }],
  ] as const)('%s', (_name, before, kind, after) => {
    expect(applyVote({ likes: [...before.likes], dislikes: [...before.dislikes] }, 'me', kind)).toEqual(after);
  });
});

describe('saved idea details', () => {
  it('makes visibility follow confidentiality only when confidentiality is saved', () => {
    expect(withMatchingVisibility({ isConfidential: true })).toEqual({ isConfidential: true, visibility: 'private' });
    expect(withMatchingVisibility({ isConfidential: false })).toEqual({ isConfidential: false, visibility: 'public' });
    expect(withMatchingVisibility({ title: 'T' } as { title: string; isConfidential?: boolean })).toEqual({ title: 'T' });
  });
});
