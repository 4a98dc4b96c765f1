import { describe, expect, it } from 'vitest';
import { edgeStep } from './DragEdgeScroll';

describe('edgeStep', () => {
  it.each([
    ['the middle of the window', 360, 0, 720, 0],
    ['just inside the top zone', 0 + 55, 0, 720, -18 / 56],
    ['on the top edge', 0, 0, 720, -18],
    ['above the box', -200, 0, 720, -18],
    ['on the bottom edge', 720, 0, 720, 18],
    ['the middle of a short list', 50, 0, 100, 0],
    ['the top quarter of a short list', 10, 0, 100, -18 * (15 / 25)],
    ['an empty box', 0, 0, 0, 0],
  ])('%s', (_case, pointer, start, end, expected) => {
    expect(edgeStep(pointer, start, end)).toBeCloseTo(expected, 5);
  });
});
