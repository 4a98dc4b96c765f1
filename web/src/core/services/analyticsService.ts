import { reportError } from '../errorReporting';
import type { AnalyticsEventRecord, ComprehensiveAnalytics, IdeaAnalyticsRow } from '../types/analytics';
import type { AnalyticsEventType } from '../vocabulary.generated';
import { getComprehensiveAnalytics as getSummary, recordAnalyticsEvents } from './operations.generated';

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

/** The whole-product summary (administrators only), with the rows' creation times as dates. */
export async function getComprehensiveAnalytics(): Promise<ComprehensiveAnalytics> {
  const record = await getSummary({ utcOffsetMinutes: -new Date().getTimezoneOffset() });
  const { ideaRowColumns, ideaRows, ...figures } = record;
  return { ...figures, ideaRows: ideaRows.map((values) => unpackRow(ideaRowColumns, values)) };
}
