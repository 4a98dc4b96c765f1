import { describe, expect, it } from 'vitest';
import { GAUGE_CIRCUMFERENCE, gaugeColor, gaugeDashOffset, totalScoreLine } from './scoreGauge';

describe('gaugeColor', () => {
  it.each([
    [3, 10, 'red'],
    [4, 10, 'yellow'],
    [7, 10, 'yellow'],
    [8, 10, 'green'],
    [44, 60, 'yellow'],
    [45, 60, 'green'],
    [23, 60, 'red'],
    [24, 60, 'yellow'],
    [12, 10, 'green'],
    [-1, 10, 'red'],
  ] as const)('%i out of %i is %s', (score, maximum, color) => {
    expect(gaugeColor(score, maximum)).toBe(color);
  });
});

describe('gaugeDashOffset', () => {
  it.each([
    [0, 10, GAUGE_CIRCUMFERENCE],
    [10, 10, 0],
    [5, 10, GAUGE_CIRCUMFERENCE / 2],
    [45, 60, GAUGE_CIRCUMFERENCE / 4],
    // Not clamped: an overfull score gives a negative offset.
    [12, 10, -GAUGE_CIRCUMFERENCE / 5],
  ])('%i out of %i leaves an offset of %f', (score, maximum, offset) => {
    expect(gaugeDashOffset(score, maximum)).toBeCloseTo(offset, 9);
  });

  it('uses the circumference of the radius-45 circle', () => {
    expect(GAUGE_CIRCUMFERENCE).toBeCloseTo(282.743, 3);
  });
});

describe('totalScoreLine', () => {
  it.each([
    [0, '💡 Early stage idea - focus on developing the concept further'],
    [19, '💡 Early stage idea - focus on developing the concept further'],
    [20, '📈 Developing idea - good potential with refinement'],
    [34, '📈 Developing idea - good potential with refinement'],
    [35, '✨ Promising idea - strong foundation, ready for execution'],
    [44, '✨ Promising idea - strong foundation, ready for execution'],
    [45, '🚀 Excellent idea - high potential across all metrics'],
    [60, '🚀 Excellent idea - high potential across all metrics'],
  ])('%i gives %s', (total, line) => {
    expect(totalScoreLine(total)).toBe(line);
  });
});
