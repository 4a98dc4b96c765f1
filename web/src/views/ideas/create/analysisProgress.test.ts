import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { analysisProgressAt, easedShare } from './analysisProgress';
import { useAnalysisProgress } from './useAnalysisProgress';

describe('analysisProgressAt', () => {
  it.each([
    // [ms since opening, step, shown progress]
    [0, 0, 0],
    [6_000, 0, 7.5], // half of the first step: r = 50, s = 37.5
    [12_000, 1, 20], // the second step starts
    [27_000 + 9_000, 2, 40 + easedShare(9_000, 18_000) / 5],
    [65_000, 4, 80], // the last step starts
    [65_000 + 14_999, 4, 80 + easedShare(14_999, 25_000) / 5],
  ])('at %i ms: step %i, %f %%', (ms, step, shown) => {
    const progress = analysisProgressAt(ms);
    expect(progress.stepIndex).toBe(step);
    expect(progress.shown).toBeCloseTo(shown, 6);
  });

  it('finishes the last step at 100 % with "almost done", and never moves past it', () => {
    expect(analysisProgressAt(65_000 + 24_950)).toMatchObject({ stepIndex: 4, almostDone: false });
    expect(analysisProgressAt(90_000)).toEqual({ stepIndex: 4, shown: 100, almostDone: true });
    expect(analysisProgressAt(500_000)).toEqual({ stepIndex: 4, shown: 100, almostDone: true });
  });
});

describe('useAnalysisProgress', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('advances every 50 ms while active and starts over when activated again', () => {
    const { result, rerender } = renderHook(({ active }) => useAnalysisProgress(active), { initialProps: { active: true } });
    act(() => vi.advanceTimersByTime(6_000));
    expect(result.current.shown).toBeCloseTo(7.5, 6);
    act(() => vi.advanceTimersByTime(6_000));
    expect(result.current).toMatchObject({ stepIndex: 1, shown: 20 });

    rerender({ active: false });
    act(() => vi.advanceTimersByTime(10_000));
    expect(result.current.stepIndex).toBe(1);
    rerender({ active: true });
    expect(result.current.shown).toBe(0);
  });
});
