/** The cosmetic progress of the analysis overlay: five timed steps with an eased share each. */

export interface AnalysisStep {
  label: string;
  icon: string;
  durationMs: number;
}

export const ANALYSIS_STEPS: readonly AnalysisStep[] = [
  { label: 'Analyzing your idea', icon: '🔍', durationMs: 12_000 },
  { label: 'Evaluating market potential', icon: '📊', durationMs: 15_000 },
  { label: 'Crafting execution blueprint', icon: '📋', durationMs: 18_000 },
  { label: 'Generating roadmap & strategy', icon: '🗺️', durationMs: 20_000 },
  { label: 'Finalizing analysis report', icon: '✨', durationMs: 25_000 },
];

export const PROGRESS_TICK_MS = 50;

export interface AnalysisProgress {
  stepIndex: number;
  /** Progress as shown: capped at 95 until the last step has run 60 % of its time, at 100 after. */
  shown: number;
  /** True once the 95 % cap is lifted and at least 98 % is shown. */
  almostDone: boolean;
}

/** Share of one step: r = min(100 e / d, 100), eased to r (2 - r/100) / 2 below 100. */
export function easedShare(elapsedMs: number, durationMs: number): number {
  const r = Math.min((100 * elapsedMs) / durationMs, 100);
  return r < 100 ? (r * (2 - r / 100)) / 2 : 100;
}

/** The overlay's state `totalMs` after it opened; each step starts when the one before ends, the last never ends. */
export function analysisProgressAt(totalMs: number): AnalysisProgress {
  let stepIndex = 0;
  let elapsed = Math.max(0, totalMs);
  const last = ANALYSIS_STEPS.length - 1;
  while (stepIndex < last && elapsed >= ANALYSIS_STEPS[stepIndex].durationMs) {
    elapsed -= ANALYSIS_STEPS[stepIndex].durationMs;
    stepIndex += 1;
  }
  const { durationMs } = ANALYSIS_STEPS[stepIndex];
  const overall = 20 * stepIndex + easedShare(elapsed, durationMs) / 5;
  const capLifted = stepIndex === last && elapsed >= 0.6 * durationMs;
  const shown = Math.min(overall, capLifted ? 100 : 95);
  return { stepIndex, shown, almostDone: capLifted && shown >= 98 };
}
