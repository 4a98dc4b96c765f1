import { reportError } from '../errorReporting';
import type { AnalyticsEventRecord, ComprehensiveAnalytics, IdeaAnalyticsRow } from '../types/analytics';
import type { AnalyticsEventType } from '../vocabulary.generated';
import { getAnalyticsIdeaRows, getComprehensiveAnalytics as getSummary, recordAnalyticsEvents } from './operations.generated';

/**
 * Records a usage event: hands it to the batched queue (loaded on first use). When the queue
 * cannot be loaded the event is written on its own at once. Never fails towards its caller.
 */
export async function trackEvent(
  eventType: AnalyticsEventType,
  userId?: string,
  ideaId?: string,
  metadata?: Record<string, unknown>,
): Promise<void> {
  try {
    const { trackEventBatched } = await import('./batchedAnalyticsService');
    trackEventBatched(eventType, userId, ideaId, metadata);
    return;
  } catch {
    // The queue's module did not load; fall back to a single write below.
  }
  const event: AnalyticsEventRecord = { eventType, metadata: metadata ?? {}, timestamp: Date.now() };
  if (userId !== undefined) event.userId = userId;
  if (ideaId !== undefined) event.ideaId = ideaId;
  try {
    await recordAnalyticsEvents({ events: [event] });
  } catch (error) {
    reportError(error, { component: 'analyticsService', function: 'trackEvent' });
  }
}

/** A packed row as the typed record the table uses. */
export function unpackRow(columns: readonly string[], values: readonly unknown[]): IdeaAnalyticsRow {
  const row: Record<string, unknown> = {};
  columns.forEach((name, index) => (row[name] = values[index]));
  row.createdAt = new Date(String(row.createdAt));
  return row as unknown as IdeaAnalyticsRow;
}

/** The whole-product summary's figures (administrators only). */
export async function getComprehensiveAnalytics(): Promise<ComprehensiveAnalytics> {
  return getSummary({ utcOffsetMinutes: -new Date().getTimezoneOffset() });
}

export type IdeaSortColumn = Exclude<keyof IdeaAnalyticsRow, 'id' | 'creatorEmail' | 'isConfidential' | 'contributorInvolvement' | 'joinability'>;

/** What the ideas table shows: searched, filtered and sorted on the server. */
export interface IdeaRowsQuery {
  sortBy: IdeaSortColumn;
  direction: 'asc' | 'desc';
  search: string;
  stage: string; // "all" or a stage
  status: string; // "all" or a status
}

export interface IdeaRowsPageResult {
  rows: IdeaAnalyticsRow[];
  /** How many rows match the query. */
  total: number;
  nextOffset: number | null;
}

/** The largest page the server answers. */
export const MAX_IDEA_ROWS_PAGE = 1000;

/** One page of the ideas table, from `offset` (administrators only). */
export async function getIdeaRowsPage(query: IdeaRowsQuery, offset: number, limit: number): Promise<IdeaRowsPageResult> {
  const page = await getAnalyticsIdeaRows({ ...query, offset, limit });
  return { rows: page.rows.map((values) => unpackRow(page.columns, values)), total: page.total, nextOffset: page.nextOffset };
}

/** Every row the query matches, page after page, in the table's order (for the CSV export). */
export async function getAllIdeaRows(query: IdeaRowsQuery): Promise<IdeaAnalyticsRow[]> {
  const rows: IdeaAnalyticsRow[] = [];
  let offset: number | null = 0;
  while (offset !== null) {
    const page: IdeaRowsPageResult = await getIdeaRowsPage(query, offset, MAX_IDEA_ROWS_PAGE);
    rows.push(...page.rows);
    offset = page.nextOffset;
  }
  return rows;
}
