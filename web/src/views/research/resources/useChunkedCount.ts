import { useEffect, useState } from 'react';

/** Cards drawn in the first frame, and added per following frame. */
export const FIRST_CHUNK = 24;
export const NEXT_CHUNK = 40;

/**
 * How many entries of a long list to draw now: a first screenful at once, then more on each
 * animation frame, so that a library of a thousand entries never blocks one frame for long.
 * Starts again whenever `restartKey` changes (a new filter).
 */
export function useChunkedCount(total: number, restartKey: string): number {
  const [state, setState] = useState({ key: restartKey, count: FIRST_CHUNK });
  let count = state.count;
  if (state.key !== restartKey) {
    count = FIRST_CHUNK;
    setState({ key: restartKey, count });
  }
  useEffect(() => {
    if (count >= total) return undefined;
    const frame = requestAnimationFrame(() => setState((current) => ({ ...current, count: current.count + NEXT_CHUNK })));
    return () => cancelAnimationFrame(frame);
  }, [count, total]);
  return Math.min(count, total);
}
