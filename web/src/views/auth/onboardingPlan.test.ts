import { describe, expect, it } from 'vitest';
import { crewIds, firstObjective } from './onboardingPlan';

describe('crewIds', () => {
  it.each([
    ['the Idea Contributor alone when the member is the only executor', { icUserId: 'ic', executorIds: ['me'] }, ['ic']],
    ['other executors after the Idea Contributor, the member left out', { icUserId: 'ic', executorIds: ['a', 'me', 'b'] }, ['ic', 'a', 'b']],
    ['an Idea Contributor who also works in the team once', { icUserId: 'ic', executorIds: ['ic', 'me'] }, ['ic']],
    ['no executors listed', { icUserId: 'ic' }, ['ic']],
  ])('%s', (_case, idea, expected) => {
    expect(crewIds(idea, 'me')).toEqual(expected);
  });
});

describe('firstObjective', () => {
  it.each([
    ['the welcome task', [{ id: 't1', description: 'Build it' }, { id: 't2', description: 'Welcome to the Team!' }], 't2'],
    ['the introduction task', [{ id: 't1', description: 'Build it' }, { id: 't2', description: 'Please INTRODUCE YOURSELF' }], 't2'],
    ['else the first task', [{ id: 't1', description: 'Build it' }, { id: 't2' }], 't1'],
    ['none without tasks', [], null],
  ])('%s', (_case, tasks, expected) => {
    expect(firstObjective(tasks)?.id ?? null).toBe(expected);
  });
});
