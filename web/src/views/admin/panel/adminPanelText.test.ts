import { describe, expect, it } from 'vitest';
import type { IdeaHealthMetrics, UserMetrics } from '../../../core/types/adminPanel';
import { rowsOf } from '../../../core/types/adminPanel';
import { deleteConfirmMessage, deleteConfirmTitle, deleteFailureMessage, deleteOutcomeToast, filterUsers, healthCounts, timeMs } from './adminPanelText';

function user(overrides: Partial<UserMetrics>): UserMetrics {
  return {
    userId: 'u',
    displayName: 'Unknown',
    email: 'No email',
    role: 'executor',
    createdAt: 0,
    lastActiveAt: null,
    numberOfIdeas: 0,
    teamParticipation: 0,
    flags: 0,
    status: 'active',
    isAdmin: false,
    isReturningUser: false,
    isPowerUser: false,
    hasAbandonedIdeas: false,
    abandonedIdeasCount: 0,
    ...overrides,
  };
}

describe('bulk deletion texts', () => {
  it('asks about the number of ideas under the first title', () => {
    expect(deleteConfirmTitle('Solar roofs')).toBe('Permanently Delete Idea: "Solar roofs"');
    expect(deleteConfirmMessage(3)).toMatch(/^Are you sure you want to permanently delete 3 ideas\? This action will remove the ideas/);
    expect(deleteConfirmMessage(1)).toMatch(/^Are you sure you want to permanently delete this idea\? This action will remove the idea and all its/);
  });

  it.each([
    [3, 0, '3 idea(s) have been permanently deleted.', 'success'],
    [2, 1, '2 idea(s) deleted. 1 failed.', 'info'],
    [0, 2, 'Failed to delete idea(s). Please ensure you have admin access.', 'error'],
  ])('%i deleted and %i failed reads %s', (deleted, failed, message, kind) => {
    expect(deleteOutcomeToast(deleted, failed)).toEqual({ message, kind });
  });

  it.each([
    [Object.assign(new Error('x'), { code: 'permission-denied' }), 'Permission denied. Please ensure you have admin access.'],
    [Object.assign(new Error('x'), { code: 'unavailable' }), 'The Quillmere server is temporarily unavailable. Please try again.'],
    [new Error('disk full'), 'Failed to delete idea: disk full'],
    ['odd', 'Failed to delete idea.'],
  ])('a failed step %# reads its message', (error, message) => {
    expect(deleteFailureMessage(error)).toBe(message);
  });
});

describe('user filters', () => {
  const users = [
    user({ userId: 'a', displayName: 'Ada Lovelace', email: 'ada@x.io', isPowerUser: true }),
    user({ userId: 'b', displayName: 'Bo', email: 'BO@Example.com', status: 'banned', hasAbandonedIdeas: true }),
    user({ userId: 'c', displayName: 'Cy', status: 'warned' }),
  ];
  it.each([
    ['all', '', ['a', 'b', 'c']],
    ['active', '', ['a']],
    ['power', '', ['a']],
    ['abandoned', '', ['b']],
    ['banned', '', ['b']],
    ['warned', '', ['c']],
    ['all', 'LOVE', ['a']],
    ['all', 'example', ['b']],
    ['banned', 'ada', []],
  ] as const)('%s with search "%s"', (filter, search, ids) => {
    expect(filterUsers(users, filter, search).map((entry) => entry.userId)).toEqual(ids);
  });
});

describe('server tables', () => {
  it('turns columns and rows into records and counts the health classes', () => {
    const rows = rowsOf<IdeaHealthMetrics>({
      columns: ['ideaId', 'healthStatus'],
      rows: [
        ['i1', 'dead'],
        ['i2', 'dead'],
        ['i3', 'high-potential'],
      ],
    });
    expect(rows[2]).toEqual({ ideaId: 'i3', healthStatus: 'high-potential' });
    expect(healthCounts(rows)).toEqual({ all: 3, dead: 2, struggling: 0, healthy: 0, 'high-potential': 1 });
  });

  it.each([
    [1_700_000_000_000, 1_700_000_000_000],
    ['2026-01-02T00:00:00Z', Date.UTC(2026, 0, 2)],
    [{ seconds: 5 }, 5000],
    [{ toMillis: () => 7 }, 7],
    ['soon', null],
    [undefined, null],
  ])('reads the stored time %j', (value, ms) => {
    expect(timeMs(value)).toBe(ms);
  });
});
