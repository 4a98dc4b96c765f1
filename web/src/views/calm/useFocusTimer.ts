/**
 * The calm room's 30-minute focus timer: counts down once a second while running and chimes once
 * when it reaches 0. Lives with the room, so leaving it starts again at 30:00 next time.
 */
import { useCallback, useEffect, useState } from 'react';
import { playChime, prepareChime } from './chime';

export const FOCUS_SECONDS = 30 * 60;

export interface FocusTimer {
  remaining: number;
  running: boolean;
  start: () => Promise<void>;
  pause: () => void;
  reset: () => void;
}

export function useFocusTimer(): FocusTimer {
  const [remaining, setRemaining] = useState(FOCUS_SECONDS);
  const [running, setRunning] = useState(false);

  useEffect(() => {
    if (!running) return;
    const tick = window.setInterval(() => setRemaining((current) => Math.max(0, current - 1)), 1000);
    return () => window.clearInterval(tick);
  }, [running]);

  // Reaching 0 while running (or starting at 0) chimes once and stops.
  useEffect(() => {
    if (!running || remaining > 0) return;
    playChime();
    setRunning(false);
  }, [running, remaining]);

  const start = useCallback(async () => {
    try {
      await prepareChime();
    } catch (error) {
      console.warn('The chime cannot sound', error);
    }
    setRunning(true);
  }, []);
  const pause = useCallback(() => setRunning(false), []);
  const reset = useCallback(() => {
    setRunning(false);
    setRemaining(FOCUS_SECONDS);
  }, []);
  return { remaining, running, start, pause, reset };
}
