import { Timestamp } from '../store';

/** A stored `lastActiveAt` older than this is refreshed when the account's state is followed. */
export const LAST_ACTIVE_STALE_MS = 5 * 60 * 1000;
/** How often `lastActiveAt` is refreshed while a user is signed in. */
export const LAST_ACTIVE_REFRESH_MS = 10 * 60 * 1000;

/** Milliseconds since the epoch of a stored time (a timestamp, an object with `seconds`, or a text date); null when unreadable. */
export function storedTimeToMillis(value: unknown): number | null {
  if (value instanceof Timestamp) return value.toMillis();
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value.getTime();
  if (typeof value === 'string') {
    const millis = Date.parse(value);
    return Number.isNaN(millis) ? null : millis;
  }
  if (typeof value === 'object' && value !== null) {
    const { seconds, nanoseconds } = value as { seconds?: unknown; nanoseconds?: unknown };
    if (typeof seconds === 'number' && Number.isFinite(seconds)) {
      return seconds * 1000 + (typeof nanoseconds === 'number' ? nanoseconds / 1_000_000 : 0);
    }
  }
  return null;
}

/** Whether `lastActiveAt` should be refreshed: missing, unreadable, or more than 5 minutes old. */
export function isLastActiveStale(lastActiveAt: unknown, now: number = Date.now()): boolean {
  const millis = storedTimeToMillis(lastActiveAt);
  return millis === null || now - millis > LAST_ACTIVE_STALE_MS;
}
