import { describe, expect, it } from 'vitest';
import type { RoadmapStep } from '../../../core/types/aiReport';
import { chartLayout, chartWidth, clampZoom, durationInDays, pinchZoom, runwayText, ZOOM_MAX, ZOOM_MIN, ZOOM_STEP } from './timelineLayout';

const step = (action: string, duration: string): RoadmapStep => ({ action, tools: '', deliverable: '', duration });
const CREATED = Date.parse('2026-03-01T00:00:00Z');
const daysAfter = (days: number) => new Date(CREATED + days * 86_400_000).toISOString();

describe('step durations and the runway figure', () => {
  it.each([
    ['2 weeks', 14],
    ['1 month', 30],
    ['3 days', 3],
    ['about a week', 7],
    ['Weeks 3-4', 21],
    [undefined, 1],
  ])('%s lasts %i days', (text, days) => {
    expect(durationInDays(text)).toBe(days);
  });

  it.each([
    [['45 days'], '2 mo'],
    [['10 days'], '1 wk'],
    [['6 days'], '6 d'],
    [['3 weeks', '9 days'], '1 mo'],
  ])('%j reads %s', (durations, text) => {
    expect(runwayText(durations.map((d) => step('x', d)))).toBe(text);
  });
});

describe('chart layout', () => {
  it('lays the steps after the latest milestone over whole weeks', () => {
    const layout = chartLayout(
      [step('Build', '1 week'), step('Launch', '1 week')],
      [{ taskId: 't1', taskDescription: 'Prototype', completedAt: daysAfter(5) }],
      CREATED,
    );
    expect(layout.items.map((item) => [item.kind, item.label, item.start, item.duration])).toEqual([
      ['milestone', 'Prototype', 5, 1],
      ['step', 'Build', 5, 7],
      ['step', 'Launch', 12, 7],
    ]);
    expect(layout.span).toBe(19);
    expect(layout.weeks).toBe(3);
  });

  it('starts a milestone completed before the recorded creation at day 0 and keeps equal starts in order', () => {
    const layout = chartLayout(
      [step('Plan', '2 days')],
      [
        { taskId: 'a', taskDescription: 'Early', completedAt: daysAfter(-3) },
        { taskId: 'b', taskDescription: 'Also early', completedAt: daysAfter(-1) },
      ],
      CREATED,
    );
    expect(layout.items.map((item) => [item.label, item.start])).toEqual([
      ['Early', 0],
      ['Also early', 0],
      ['Plan', 0],
    ]);
    expect(layout.weeks).toBe(1);
  });

  it('has no span without items', () => {
    expect(chartLayout([], [], CREATED)).toEqual({ items: [], span: 0, weeks: 0 });
  });
});

describe('zoom bounds', () => {
  it('keeps button steps, pinches and slider values between the bounds', () => {
    let zoom = 1;
    for (let i = 0; i < 10; i += 1) zoom = clampZoom(zoom - ZOOM_STEP);
    expect(zoom).toBe(ZOOM_MIN);
    for (let i = 0; i < 20; i += 1) zoom = clampZoom(zoom + ZOOM_STEP);
    expect(zoom).toBe(ZOOM_MAX);
    expect(clampZoom(0.7 + ZOOM_STEP)).toBe(0.9);
    expect(pinchZoom(1, 100, 200)).toBe(1.5);
    expect(pinchZoom(1, 200, 0)).toBe(ZOOM_MIN);
    expect(pinchZoom(2.9, 0, 1000)).toBe(ZOOM_MAX);
  });

  it('sizes the chart by the zoom, never narrower than 900 px', () => {
    expect(chartWidth(0.5)).toBe('max(900px, 50%)');
    expect(chartWidth(1.2)).toBe('max(900px, 120%)');
    expect(chartWidth(0.7 + ZOOM_STEP)).toBe('max(900px, 90%)');
  });
});
