import { useEffect, useState } from 'react';
import { PROGRESS_TICK_MS, analysisProgressAt, type AnalysisProgress } from './analysisProgress';

/** The overlay's progress, advanced every 50 ms while `active` and started afresh each time it turns on. */
export function useAnalysisProgress(active: boolean): AnalysisProgress {
  const [elapsedMs, setElapsedMs] = useState(0);
  useEffect(() => {
    if (!active) return;
    setElapsedMs(0);
    const timer = setInterval(() => setElapsedMs((value) => value + PROGRESS_TICK_MS), PROGRESS_TICK_MS);
    return () => clearInterval(timer);
  }, [active]);
  return analysisProgressAt(elapsedMs);
}
