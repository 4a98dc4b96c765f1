import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { StoreError } from '../store/StoreError';
import type { AnalyticsEventRecord } from '../types/analytics';
import { BatchedAnalytics, FLUSH_INTERVAL_MS } from './batchedAnalyticsService';

/** A server stand-in: records each written batch; `failWith` makes the next writes fail. */
function fakeServer() {
  const batches: AnalyticsEventRecord[][] = [];
  let failure: unknown = null;
  let release: (() => void) | null = null;
  const send = vi.fn(async (events: AnalyticsEventRecord[]) => {
    if (release === null && holding) await new Promise<void>((done) => (release = done));
    if (failure !== null) throw failure;
    batches.push(events);
  });
  let holding = false;
  return {
    send,
    batches,
    failWith: (error: unknown) => (failure = error),
    recover: () => (failure = null),
    /** Makes the next write wait until `releaseWrite` is called. */
    hold: () => ((holding = true), (release = null)),
    releaseWrite: () => {
      holding = false;
      release?.();
    },
  };
}

const ids = (batch: AnalyticsEventRecord[]) => batch.map((event) => event.ideaId);

describe('BatchedAnalytics', () => {
  let queue: BatchedAnalytics;
  let server: ReturnType<typeof fakeServer>;

  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    server = fakeServer();
    queue = new BatchedAnalytics(server.send);
  });
  afterEach(() => {
    queue.dispose();
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const track = (count: number, from = 0) => {
    for (let i = from; i < from + count; i += 1) queue.trackEvent('team_workshop_accessed', 'u1', `idea${i}`);
  };

  it('writes ten events at once and nine only at the next 30 s flush', async () => {
    track(10);
    await vi.advanceTimersByTimeAsync(0);
    expect(server.batches.map(ids)).toEqual([[...Array(10).keys()].map((i) => `idea${i}`)]);

    track(9, 10);
    await vi.advanceTimersByTimeAsync(FLUSH_INTERVAL_MS - 1);
    expect(server.batches).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(server.batches).toHaveLength(2);
    expect(server.batches[1]).toHaveLength(9);
    expect(server.batches[1][0]).toMatchObject({ eventType: 'team_workshop_accessed', userId: 'u1', ideaId: 'idea10', metadata: {} });
    expect(queue.eventQueue).toEqual([]);
  });

  it('cuts 25 waiting events into 10, 10 and 5 in queue order', async () => {
    server.failWith(new StoreError('unavailable', 'down'));
    track(25); // the size-triggered flushes fail, so all 25 wait
    await vi.advanceTimersByTimeAsync(0);
    server.recover();
    await queue.flush();
    expect(server.batches.map((batch) => batch.length)).toEqual([10, 10, 5]);
    expect(server.batches.flat().map((event) => event.ideaId)).toEqual([...Array(25).keys()].map((i) => `idea${i}`));
  });

  it('keeps an event queued during a flush for the next flush', async () => {
    track(3);
    server.hold();
    const running = queue.flush();
    track(1, 3);
    server.releaseWrite();
    await running;
    expect(server.batches.map(ids)).toEqual([['idea0', 'idea1', 'idea2']]);
    expect(queue.eventQueue.map((event) => event.ideaId)).toEqual(['idea3']);
    await vi.advanceTimersByTimeAsync(FLUSH_INTERVAL_MS);
    expect(server.batches.map(ids)).toEqual([['idea0', 'idea1', 'idea2'], ['idea3']]);
  });

  it('retries after the server was unreachable and loses nothing', async () => {
    server.failWith(new TypeError('Failed to fetch'));
    track(4);
    await vi.advanceTimersByTimeAsync(FLUSH_INTERVAL_MS);
    await vi.advanceTimersByTimeAsync(FLUSH_INTERVAL_MS);
    expect(server.batches).toEqual([]);
    expect(queue.eventQueue).toHaveLength(4);
    server.recover();
    await vi.advanceTimersByTimeAsync(FLUSH_INTERVAL_MS);
    expect(server.batches.map(ids)).toEqual([['idea0', 'idea1', 'idea2', 'idea3']]);
    expect(queue.eventQueue).toEqual([]);
  });

  it('after a permission refusal drops the queue and stops the timer, but ten events still flush', async () => {
    server.failWith(new StoreError('permission-denied', 'Guests are not counted.'));
    track(4);
    await vi.advanceTimersByTimeAsync(FLUSH_INTERVAL_MS);
    expect(server.send).toHaveBeenCalledTimes(1);
    expect(queue.eventQueue).toEqual([]);

    server.recover();
    track(9);
    await vi.advanceTimersByTimeAsync(FLUSH_INTERVAL_MS * 3);
    expect(server.send).toHaveBeenCalledTimes(1); // no periodic flush any more
    track(1, 9);
    await vi.advanceTimersByTimeAsync(0);
    expect(server.send).toHaveBeenCalledTimes(2);
    expect(server.batches).toHaveLength(1);
  });

  it('with 120 waiting and writes failing keeps the newest 50 and reports the size', async () => {
    server.failWith(new StoreError('unavailable', 'down'));
    track(120);
    await vi.advanceTimersByTimeAsync(0);
    await queue.flush();
    expect(queue.eventQueue).toHaveLength(50);
    expect(queue.eventQueue[0].ideaId).toBe('idea70');
    expect(queue.eventQueue[49].ideaId).toBe('idea119');
    expect(console.error).toHaveBeenCalledWith(expect.stringContaining('batchedAnalyticsService -> flush()'));
  });

  it('flushes when the window unloads', async () => {
    track(2);
    window.dispatchEvent(new Event('pagehide'));
    await vi.advanceTimersByTimeAsync(0);
    expect(server.batches.map(ids)).toEqual([['idea0', 'idea1']]);
  });
});
