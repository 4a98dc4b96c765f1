import { useCallback, useMemo, useRef } from 'react';

/** How long a vote button stays locked after its call ends, so a double click casts one vote. */
export const VOTE_HOLD_MS = 500;

export interface SingleFlight {
  isRunning: () => boolean;
  /** Runs the action unless one is running; the lock is released `holdMs` after it ends. */
  run: (action: () => Promise<void>) => Promise<void>;
}

/** A re-entry guard kept in a ref, so two clicks in the same tick already see each other. */
export function useSingleFlight(holdMs: number): SingleFlight {
  const running = useRef(false);
  const isRunning = useCallback(() => running.current, []);
  const run = useCallback(
    async (action: () => Promise<void>) => {
      if (running.current) return;
      running.current = true;
      try {
        await action();
      } finally {
        setTimeout(() => {
          running.current = false;
        }, holdMs);
      }
    },
    [holdMs],
  );
  return useMemo(() => ({ isRunning, run }), [isRunning, run]);
}
