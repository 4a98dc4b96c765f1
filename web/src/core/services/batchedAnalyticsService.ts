import { reportError } from '../errorReporting';
import { resolvedBackendOrigin } from '../backend';
import { StoreError } from '../store/StoreError';
import { currentAuthToken } from '../store/authToken';
import type { AnalyticsEventRecord } from '../types/analytics';
import type { AnalyticsEventType } from '../vocabulary.generated';

export const BATCH_SIZE = 10;
export const FLUSH_INTERVAL_MS = 30_000;
/** Above this many waiting events a failing flush is reported. */
const REPORT_QUEUE_SIZE = 50;
/** Above this many waiting events only the newest KEEP_ON_OVERFLOW are kept. */
const MAX_QUEUE_SIZE = 100;
const KEEP_ON_OVERFLOW = 50;

/** Writes one batch document; rejects with the server's error (a StoreError when it answered). */
export type BatchSender = (events: AnalyticsEventRecord[]) => Promise<void>;

function isPermissionRefusal(error: unknown): boolean {
  if (error instanceof StoreError && error.code === 'permission-denied') return true;
  const message = error instanceof Error ? error.message : String(error);
  return message.includes('Missing or insufficient permissions');
}

/**
 * Sends a batch to `recordAnalyticsEvents` as a keep-alive request, so a flush started while
 * the window unloads still reaches the server after the page has gone.
 */
export function keepaliveSender(origin: () => string = resolvedBackendOrigin): BatchSender {
  return async (events) => {
    const headers: Record<string, string> = { 'Content-Type': 'application/json' };
    const token = await currentAuthToken();
    if (token !== null) headers.Authorization = `Bearer ${token}`;
    const response = await fetch(`${origin()}/v1/call/recordAnalyticsEvents`, {
      method: 'POST',
      credentials: 'include',
      keepalive: true,
      headers,
      body: JSON.stringify({ data: { events } }),
    });
    let body: unknown = null;
    try {
      body = await response.json();
    } catch {
      // An answer without a body is judged by its status below.
    }
    const error = (body as { error?: { code?: unknown; message?: unknown } } | null)?.error;
    if (error) throw StoreError.fromServer(error.code, error.message);
    if (!response.ok) throw new StoreError('unavailable', `The server answered ${response.status}`);
  };
}

/**
 * The in-memory usage queue: events wait here and are written ten to a document, when ten are
 * waiting, every 30 seconds, and when the window unloads. Events whose write fails stay queued
 * for the next flush (within the caps), so a briefly unreachable server loses nothing.
 */
export class BatchedAnalytics {
  eventQueue: AnalyticsEventRecord[] = [];
  isFlushing = false;
  private timer: ReturnType<typeof setInterval> | null;
  private readonly onUnload = () => void this.flush();

  constructor(
    private readonly send: BatchSender,
    private readonly now: () => number = Date.now,
  ) {
    this.timer = setInterval(() => void this.flush(), FLUSH_INTERVAL_MS);
    if (typeof window !== 'undefined') {
      window.addEventListener('pagehide', this.onUnload);
      window.addEventListener('beforeunload', this.onUnload);
    }
  }

  trackEvent(eventType: AnalyticsEventType, userId?: string, ideaId?: string, metadata?: Record<string, unknown>): void {
    const event: AnalyticsEventRecord = { eventType, metadata: metadata ?? {}, timestamp: this.now() };
    if (userId !== undefined) event.userId = userId;
    if (ideaId !== undefined) event.ideaId = ideaId;
    this.eventQueue.push(event);
    if (this.eventQueue.length >= BATCH_SIZE) void this.flush();
  }

  /** Writes the events queued at its start, ten a document, one document after another. */
  async flush(): Promise<void> {
    if (this.isFlushing || this.eventQueue.length === 0) return;
    this.isFlushing = true;
    try {
      const pending = this.eventQueue.slice();
      for (let start = 0; start < pending.length; start += BATCH_SIZE) {
        const group = pending.slice(start, start + BATCH_SIZE);
        await this.send(group);
        // Events queued meanwhile sit behind these; remove exactly the written ones.
        this.eventQueue.splice(0, group.length);
      }
    } catch (error) {
      this.failed(error);
    } finally {
      this.isFlushing = false;
    }
  }

  private failed(error: unknown): void {
    if (isPermissionRefusal(error)) {
      this.eventQueue = [];
      this.stopPeriodicFlush();
      return;
    }
    const size = this.eventQueue.length;
    if (size > REPORT_QUEUE_SIZE) {
      reportError(error, { component: 'batchedAnalyticsService', function: 'flush', context: { queueSize: size } });
    }
    if (size > MAX_QUEUE_SIZE) this.eventQueue = this.eventQueue.slice(-KEEP_ON_OVERFLOW);
  }

  stopPeriodicFlush(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }

  /** Stops the timer and the unload listeners (tests, and nothing else, end a queue). */
  dispose(): void {
    this.stopPeriodicFlush();
    if (typeof window !== 'undefined') {
      window.removeEventListener('pagehide', this.onUnload);
      window.removeEventListener('beforeunload', this.onUnload);
    }
  }
}

let queue: BatchedAnalytics | null = null;

/** The one queue of this window, created on first use. */
export function getBatchedAnalytics(): BatchedAnalytics {
  queue ??= new BatchedAnalytics(keepaliveSender());
  return queue;
}

export function trackEventBatched(
  eventType: AnalyticsEventType,
  userId?: string,
  ideaId?: string,
  metadata?: Record<string, unknown>,
): void {
  getBatchedAnalytics().trackEvent(eventType, userId, ideaId, metadata);
}
