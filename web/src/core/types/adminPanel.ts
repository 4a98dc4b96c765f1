/**
 * The admin panel's server answers. Health and user rows travel as tables (column names once,
 * then one list of values per row) so a large community costs little to send; `adminPanelRecords`
 * turns them into the row records the tabs show.
 */

export type HealthStatus = 'dead' | 'struggling' | 'healthy' | 'high-potential';
export type ModerationStatus = 'banned' | 'restricted' | 'warned' | 'active';

export interface RowTable {
  columns: string[];
  rows: unknown[][];
}

export type HealthFilter = 'all' | HealthStatus;

/** All health rows at once, or (asked with a limit) one page and the count of each class. */
export interface IdeaHealthTable extends RowTable {
  total?: number;
  nextOffset?: number | null;
  counts?: Record<HealthFilter, number>;
}

/** Every user's row at once, or (asked with a limit) one page of the users a filter keeps. */
export interface UserMetricsTable extends RowTable {
  stats?: UserManagementStats;
  total?: number;
  nextOffset?: number | null;
}

export interface IdeaHealthMetrics {
  ideaId: string;
  title: string;
  healthStatus: HealthStatus;
  /** Milliseconds since the epoch; null when the idea has no date. */
  lastActiveDate: number | null;
  daysSinceLastActivity: number;
  teamActivityLevel: number;
  numberOfExecutors: number;
  uncompletedOnboardingSteps: string[];
  researchLabActivity: number;
  publicSquareEngagement: number;
  filesUploaded: number;
  teamSize: number;
  progressStage: string;
  domain: string;
  creatorName: string;
}

export interface UserMetrics {
  userId: string;
  displayName: string;
  email: string;
  role: string;
  /** Milliseconds since the epoch. */
  createdAt: number;
  lastActiveAt: number | null;
  numberOfIdeas: number;
  teamParticipation: number;
  flags: number;
  status: ModerationStatus;
  isAdmin: boolean;
  isReturningUser: boolean;
  isPowerUser: boolean;
  hasAbandonedIdeas: boolean;
  abandonedIdeasCount: number;
}

export interface UserManagementStats {
  totalUsers: number;
  activeUsers: number;
  returningUsers: number;
  powerUsers: number;
  usersWithAbandonedIdeas: number;
  bannedUsers: number;
  restrictedUsers: number;
  warnedUsers: number;
}

export interface BulkIdeaResult {
  succeeded: number;
  failed: { ideaId: string; reason: string }[];
}

/** The rows of a server table as records keyed by its column names. */
export function rowsOf<T>(table: RowTable): T[] {
  const { columns, rows } = table;
  return rows.map((cells) => {
    const record: Record<string, unknown> = {};
    for (let i = 0; i < columns.length; i += 1) record[columns[i]] = cells[i];
    return record as T;
  });
}
