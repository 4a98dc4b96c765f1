import { Timestamp } from '../store/Timestamp';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

/** Milliseconds since the epoch from an ISO text or a `{ seconds }` record; NaN when unreadable. */
function millisFromTextOrSeconds(value: unknown): number {
  if (typeof value === 'string') return Date.parse(value);
  if (isRecord(value) && typeof value.seconds === 'number') return value.seconds * 1000;
  return Number.NaN;
}

/** Short relative time for lists ("5m ago"); unreadable times give "a while ago". */
export function formatTimeAgo(time: unknown, now: number = Date.now()): string {
  const then = millisFromTextOrSeconds(time);
  if (!Number.isFinite(then)) return 'a while ago';
  const seconds = Math.floor((now - then) / 1000);
  if (seconds < 5) return 'just now';
  // Each quotient must be strictly above 1, so exactly 60 s still reads in seconds.
  const units: readonly [number, string][] = [
    [31_536_000, 'y'],
    [2_592_000, 'mo'],
    [86_400, 'd'],
    [3_600, 'h'],
    [60, 'm'],
  ];
  for (const [size, letter] of units) {
    const quotient = seconds / size;
    if (quotient > 1) return `${Math.floor(quotient)}${letter} ago`;
  }
  return `${seconds}s ago`;
}

function millisForLastActive(value: unknown): number {
  if (value instanceof Date) return value.getTime();
  if (value instanceof Timestamp) return value.toMillis();
  return millisFromTextOrSeconds(value);
}

function plural(count: number, unit: string): string {
  return `${count} ${unit}${count > 1 ? 's' : ''} ago`;
}

/** Spelled-out time since a user was last seen, for the admin views; unreadable times give "Never". */
export function formatLastActive(time: unknown, now: number = Date.now()): string {
  if (time === null || time === undefined) return 'Never';
  const then = millisForLastActive(time);
  if (!Number.isFinite(then)) return 'Never';
  const elapsed = now - then;
  const minutes = Math.floor(elapsed / 60_000);
  const hours = Math.floor(elapsed / 3_600_000);
  const days = Math.floor(elapsed / 86_400_000);
  if (minutes < 1) return 'Just now';
  if (minutes < 60) return plural(minutes, 'minute');
  if (hours < 24) return plural(hours, 'hour');
  if (days === 1) return '1 day ago';
  if (days < 7) return `${days} days ago`;
  if (days < 30) return plural(Math.floor(days / 7), 'week');
  if (days < 90) return plural(Math.floor(days / 30), 'month');
  if (days < 180) return 'Long time no see';
  return 'Inactive';
}
