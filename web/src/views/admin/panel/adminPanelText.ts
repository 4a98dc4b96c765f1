/** The admin panel's texts and list rules, kept apart from the views so they can be checked alone. */
import type { HealthStatus, IdeaHealthMetrics, UserMetrics } from '../../../core/types/adminPanel';

export function deleteConfirmTitle(firstTitle: string): string {
  return `Permanently Delete Idea: "${firstTitle}"`;
}

export function deleteConfirmMessage(count: number): string {
  return count > 1
    ? `Are you sure you want to permanently delete ${count} ideas? This action will remove the ideas and all their associated tasks, comments, resources, and chat history. This cannot be undone.`
    : 'Are you sure you want to permanently delete this idea? This action will remove the idea and all its associated tasks, comments, resources, and chat history. This cannot be undone.';
}

export interface Toast {
  message: string;
  kind: 'success' | 'error' | 'info';
}

/** The toast after a bulk deletion that did not fail as a whole. */
export function deleteOutcomeToast(deleted: number, failed: number): Toast {
  if (deleted === 0) return { message: 'Failed to delete idea(s). Please ensure you have admin access.', kind: 'error' };
  if (failed === 0) return { message: `${deleted} idea(s) have been permanently deleted.`, kind: 'success' };
  return { message: `${deleted} idea(s) deleted. ${failed} failed.`, kind: 'info' };
}

/** The toast when the whole deletion step failed. */
export function deleteFailureMessage(error: unknown): string {
  const code = (error as { code?: unknown } | null)?.code;
  if (code === 'permission-denied') return 'Permission denied. Please ensure you have admin access.';
  if (code === 'unavailable') return 'The Quillmere server is temporarily unavailable. Please try again.';
  const message = error instanceof Error ? error.message : '';
  return message !== '' ? `Failed to delete idea: ${message}` : 'Failed to delete idea.';
}

/** The analytics tab's failure text, the same as the analytics page's. */
export function analyticsFailureMessage(error: unknown): string {
  const code = (error as { code?: unknown } | null)?.code;
  if (code === 'permission-denied') return 'Permission denied. Please ensure you have admin access and read permissions on the Quillmere server.';
  if (code === 'unavailable') return 'The Quillmere server is temporarily unavailable. Please try again in a moment.';
  const message = error instanceof Error ? error.message : '';
  return message !== '' ? `Error: ${message}` : 'Failed to load analytics. Please try again.';
}

/** The message part of a moderation failure toast. */
export function errorText(error: unknown): string {
  const message = error instanceof Error ? error.message : '';
  return message !== '' ? message : 'Unknown error';
}

export type { HealthFilter } from '../../../core/types/adminPanel';
import type { HealthFilter } from '../../../core/types/adminPanel';

export const HEALTH_FILTERS: { id: HealthFilter; label: string }[] = [
  { id: 'all', label: 'All' },
  { id: 'high-potential', label: '🚀 High Potential' },
  { id: 'healthy', label: '🟢 Healthy' },
  { id: 'struggling', label: '🟡 Struggling' },
  { id: 'dead', label: '🔴 Dead' },
];

export const HEALTH_PILLS: Record<HealthStatus, { label: string; tint: string }> = {
  'high-potential': { label: '🚀 High Potential', tint: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200' },
  healthy: { label: '🟢 Healthy', tint: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200' },
  struggling: { label: '🟡 Struggling', tint: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200' },
  dead: { label: '🔴 Dead', tint: 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200' },
};

export function healthCounts(rows: IdeaHealthMetrics[]): Record<HealthFilter, number> {
  const counts: Record<HealthFilter, number> = { all: rows.length, 'high-potential': 0, healthy: 0, struggling: 0, dead: 0 };
  for (const row of rows) counts[row.healthStatus] += 1;
  return counts;
}

export type UserFilter = 'all' | 'active' | 'power' | 'abandoned' | 'banned' | 'warned';

export const USER_FILTERS: { id: UserFilter; label: string }[] = [
  { id: 'all', label: 'All' },
  { id: 'active', label: 'Active' },
  { id: 'power', label: 'Power Users' },
  { id: 'abandoned', label: 'Abandoned Ideas' },
  { id: 'banned', label: 'Banned' },
  { id: 'warned', label: 'Warned' },
];

/** The users a filter and a search (part of the name or e-mail, any case) leave. */
export function filterUsers(users: UserMetrics[], filter: UserFilter, search: string): UserMetrics[] {
  const needle = search.trim().toLowerCase();
  return users.filter((user) => {
    if (filter === 'active' && user.status !== 'active') return false;
    if (filter === 'power' && !user.isPowerUser) return false;
    if (filter === 'abandoned' && !user.hasAbandonedIdeas) return false;
    if (filter === 'banned' && user.status !== 'banned') return false;
    if (filter === 'warned' && user.status !== 'warned') return false;
    if (needle === '') return true;
    return user.displayName.toLowerCase().includes(needle) || user.email.toLowerCase().includes(needle);
  });
}

export const STATUS_PILLS: Record<UserMetrics['status'], string> = {
  banned: 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200',
  restricted: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200',
  warned: 'bg-orange-100 text-orange-800 dark:bg-orange-900/40 dark:text-orange-200',
  active: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
};

/** A stored time (milliseconds, an ISO text, a timestamp) in milliseconds; null when there is none. */
export function timeMs(value: unknown): number | null {
  if (typeof value === 'number') return value;
  if (typeof value === 'string') {
    const parsed = Date.parse(value);
    return Number.isNaN(parsed) ? null : parsed;
  }
  if (value !== null && typeof value === 'object') {
    const stamp = value as { toMillis?: () => number; seconds?: number };
    if (typeof stamp.toMillis === 'function') return stamp.toMillis();
    if (typeof stamp.seconds === 'number') return stamp.seconds * 1000;
  }
  return null;
}
