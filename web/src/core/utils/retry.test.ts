import { afterEach, describe, expect, it, vi } from 'vitest';
import { retry } from './retry';

afterEach(() => vi.useRealTimers());

describe('retry', () => {
  it('waits 1, 2 and 4 seconds, then raises the fourth failure', async () => {
    vi.useFakeTimers();
    const failure = Object.assign(new Error('down'), { code: 'unavailable' });
    const action = vi.fn(async () => {
      throw failure;
    });
    const outcome = retry(action).catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(999);
    expect(action).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1 + 2000 + 4000);
    expect(await outcome).toBe(failure);
    expect(action).toHaveBeenCalledTimes(4);
  });

  it('raises a permission failure after the first attempt', async () => {
    const action = vi.fn(async () => {
      throw Object.assign(new Error('no'), { code: 'permission-denied' });
    });
    await expect(retry(action)).rejects.toThrow('no');
    expect(action).toHaveBeenCalledTimes(1);
  });
});
