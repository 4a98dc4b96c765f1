import { describe, expect, it } from 'vitest';
import { Timestamp } from '../store/Timestamp';
import { formatLastActive, formatTimeAgo } from './relativeTime';

const NOW = Date.parse('2026-06-15T12:00:00.000Z');
const secondsAgo = (s: number) => new Date(NOW - s * 1000).toISOString();
const DAY = 86_400;

describe('formatTimeAgo', () => {
  it.each([
    ['4 s ago', secondsAgo(4), 'just now'],
    ['in the future', secondsAgo(-3600), 'just now'],
    ['5 s ago', secondsAgo(5), '5s ago'],
    ['exactly 60 s', secondsAgo(60), '60s ago'],
    ['61 s', secondsAgo(61), '1m ago'],
    ['119 s', secondsAgo(119), '1m ago'],
    ['exactly one hour', secondsAgo(3600), '60m ago'],
    ['3 h', secondsAgo(3 * 3600 + 10), '3h ago'],
    ['2 days 1 hour', secondsAgo(2 * DAY + 3600), '2d ago'],
    ['exactly 30 days', secondsAgo(30 * DAY), '30d ago'],
    ['31 days', secondsAgo(31 * DAY), '1mo ago'],
    ['400 days', secondsAgo(400 * DAY), '1y ago'],
    ['a seconds record', { seconds: (NOW - 120_000) / 1000 }, '2m ago'],
  ])('%s', (_name, time, expected) => {
    expect(formatTimeAgo(time, NOW)).toBe(expected);
  });

  it.each([['garbage text', 'not a date'], ['a number', 12345], ['null', null], ['a record without seconds', {}]])(
    '%s reads as "a while ago"',
    (_name, time) => {
      expect(formatTimeAgo(time, NOW)).toBe('a while ago');
    },
  );
});

describe('formatLastActive', () => {
  it.each([
    ['missing', undefined, 'Never'],
    ['unreadable', 'yesterday-ish', 'Never'],
    ['30 s', secondsAgo(30), 'Just now'],
    ['1 min', secondsAgo(60), '1 minute ago'],
    ['59 min', secondsAgo(59 * 60), '59 minutes ago'],
    ['1 h', secondsAgo(3600), '1 hour ago'],
    ['23 h', secondsAgo(23 * 3600), '23 hours ago'],
    ['1 day', secondsAgo(DAY), '1 day ago'],
    ['6 days', secondsAgo(6 * DAY), '6 days ago'],
    ['7 days', secondsAgo(7 * DAY), '1 week ago'],
    ['15 days', secondsAgo(15 * DAY), '2 weeks ago'],
    ['30 days', secondsAgo(30 * DAY), '1 month ago'],
    ['89 days', secondsAgo(89 * DAY), '2 months ago'],
    ['100 days', secondsAgo(100 * DAY), 'Long time no see'],
    ['200 days', secondsAgo(200 * DAY), 'Inactive'],
  ])('%s', (_name, time, expected) => {
    expect(formatLastActive(time, NOW)).toBe(expected);
  });

  it.each([
    ['a seconds record', { seconds: (NOW - 2 * 3600_000) / 1000 }],
    ['a timestamp', Timestamp.fromMillis(NOW - 2 * 3600_000)],
    ['a date', new Date(NOW - 2 * 3600_000)],
  ])('reads %s', (_name, time) => {
    expect(formatLastActive(time, NOW)).toBe('2 hours ago');
  });
});
