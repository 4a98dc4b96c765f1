/** Arithmetic of the ring gauges: a circle of radius 45 whose coloured arc shows score / maximum. */

export const GAUGE_RADIUS = 45;
export const GAUGE_CIRCUMFERENCE = 2 * Math.PI * GAUGE_RADIUS;

export type GaugeColor = 'red' | 'yellow' | 'green';

/** Red below 40 %, yellow below 75 %, green from 75 %. */
export function gaugeColor(score: number, maximum: number): GaugeColor {
  const percentage = (100 * score) / maximum;
  if (percentage < 40) return 'red';
  if (percentage < 75) return 'yellow';
  return 'green';
}

/**
 * The dash offset that leaves an arc of score / maximum of the circumference visible. Scores are
 * drawn as received (not clamped), so an out-of-range score gives an empty or overfull ring.
 */
export function gaugeDashOffset(score: number, maximum: number): number {
  return GAUGE_CIRCUMFERENCE * (1 - score / maximum);
}

/** The one line under the gauges that places the total out of 60. */
export function totalScoreLine(totalScore: number): string {
  if (totalScore < 20) return '💡 Early stage idea - focus on developing the concept further';
  if (totalScore < 35) return '📈 Developing idea - good potential with refinement';
  if (totalScore < 45) return '✨ Promising idea - strong foundation, ready for execution';
  return '🚀 Excellent idea - high potential across all metrics';
}
