import { reportError } from '../errorReporting';
import { rowsOf, type UserManagementStats, type UserMetrics } from '../types/adminPanel';
import * as ops from './operations.generated';

const COMPONENT = 'userManagementService';

/** Runs `call`, reporting a failure under the operation's name (with the user's id) and passing it on. */
async function reported<T>(name: string, call: () => Promise<T>, userId?: string): Promise<T> {
  try {
    return await call();
  } catch (error) {
    reportError(error, { component: COMPONENT, function: name, context: userId === undefined ? undefined : { userId } });
    throw error;
  }
}

export interface UserMetricsWithStats {
  users: UserMetrics[];
  stats: UserManagementStats;
}

const NO_STATS: UserManagementStats = {
  totalUsers: 0,
  activeUsers: 0,
  returningUsers: 0,
  powerUsers: 0,
  usersWithAbandonedIdeas: 0,
  bannedUsers: 0,
  restrictedUsers: 0,
  warnedUsers: 0,
};

/** Every user's metrics row and the product-wide counts, from one read of the server. */
export function loadUserMetricsWithStats(): Promise<UserMetricsWithStats> {
  return reported('calculateUserMetrics', async () => {
    const table = await ops.calculateUserMetrics({ withStats: true });
    return { users: rowsOf<UserMetrics>(table), stats: table.stats ?? NO_STATS };
  });
}

export interface UserMetricsPage {
  rows: UserMetrics[];
  /** Users the filter and search keep. */
  total: number;
  /** The product-wide counts over every user. */
  extra: UserManagementStats;
}

/** One page of the users a filter and search keep (filtered on the server), with the counts over everyone. */
export function loadUserMetricsPage(filter: string, search: string, offset: number, limit: number): Promise<UserMetricsPage> {
  return reported('calculateUserMetrics', async () => {
    const table = await ops.calculateUserMetrics({ withStats: true, filter, search, offset, limit });
    return { rows: rowsOf<UserMetrics>(table), total: table.total ?? 0, extra: table.stats ?? NO_STATS };
  });
}

export function calculateUserMetrics(): Promise<UserMetrics[]> {
  return reported('calculateUserMetrics', async () => rowsOf<UserMetrics>(await ops.calculateUserMetrics({})));
}

export function getUserManagementStats(): Promise<UserManagementStats> {
  return reported('getUserManagementStats', () => ops.getUserManagementStats());
}

export function banUser(userId: string, reason?: string): Promise<unknown> {
  return reported('banUser', () => ops.banUser(reason === undefined ? { userId } : { userId, reason }), userId);
}

export function unbanUser(userId: string): Promise<unknown> {
  return reported('unbanUser', () => ops.unbanUser({ userId }), userId);
}

export function warnUser(userId: string, message: string): Promise<unknown> {
  return reported('warnUser', () => ops.warnUser({ userId, message }), userId);
}

export function restrictUser(userId: string, restrictions: string[]): Promise<unknown> {
  return reported('restrictUser', () => ops.restrictUser({ userId, restrictions }), userId);
}

export function unrestrictUser(userId: string): Promise<unknown> {
  return reported('unrestrictUser', () => ops.unrestrictUser({ userId }), userId);
}

export function deleteUser(userId: string): Promise<unknown> {
  return reported('deleteUser', () => ops.deleteUser({ userId }), userId);
}

export function backfillLastActiveAt(): Promise<{ updated: number; errors: number }> {
  return reported('backfillLastActiveAt', () => ops.backfillLastActiveAt());
}
