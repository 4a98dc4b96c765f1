/**
 * The timeline's arithmetic: step durations in days, the runway figure, the chart's items placed
 * on a day scale (completed milestones first, then the roadmap's steps after the latest one), its
 * week columns, and the zoom bounds. Pure functions so the chart and its benchmark share them.
 */
import type { RoadmapStep } from '../../../core/types/aiReport';
import type { TimelineEvent } from '../../../core/types/idea';

const DAY_MS = 86_400_000;

/** Days a step lasts, read from free text such as "2 weeks"; a missing duration is one day. */
export function durationInDays(duration: string | undefined | null): number {
  const text = (duration ?? '1 day').toLowerCase();
  const digits = /\d+/.exec(text);
  const count = digits === null ? 1 : Number.parseInt(digits[0], 10);
  if (text.includes('week')) return count * 7;
  if (text.includes('month')) return count * 30;
  return count;
}

/** The "Estimated runway" figure: months from 30 days, weeks from 7, else days. */
export function runwayText(roadmap: readonly RoadmapStep[]): string {
  const total = roadmap.reduce((sum, step) => sum + durationInDays(step.duration), 0);
  if (total >= 30) return `${Math.round(total / 30)} mo`;
  if (total >= 7) return `${Math.round(total / 7)} wk`;
  return `${total} d`;
}

export interface ChartItem {
  kind: 'milestone' | 'step';
  label: string;
  /** Days from the idea's creation. */
  start: number;
  duration: number;
  /** The step's index in the roadmap, or the milestone's index among the milestones. */
  index: number;
}

export interface ChartLayout {
  items: ChartItem[];
  /** Days from the start to the end of the last item in order. */
  span: number;
  weeks: number;
}

/** Milliseconds of a stored creation time (timestamp, `{ seconds }`, Date or text); NaN when unreadable. */
export function startMillis(created: unknown): number {
  if (created instanceof Date) return created.getTime();
  if (typeof created === 'string') return Date.parse(created);
  if (typeof created === 'object' && created !== null) {
    const record = created as { toMillis?: () => number; seconds?: unknown; nanoseconds?: unknown };
    if (typeof record.toMillis === 'function') return record.toMillis();
    if (typeof record.seconds === 'number') return record.seconds * 1000 + (typeof record.nanoseconds === 'number' ? record.nanoseconds / 1e6 : 0);
  }
  return Number.NaN;
}

export function chartLayout(roadmap: readonly RoadmapStep[], milestoneEvents: readonly TimelineEvent[], startAt: number): ChartLayout {
  const milestones: ChartItem[] = milestoneEvents.map((event, index) => ({
    kind: 'milestone',
    label: event.taskDescription,
    start: Math.max(0, (Date.parse(event.completedAt) - startAt) / DAY_MS || 0),
    duration: 1,
    index,
  }));
  const offset = milestones.reduce((latest, item) => Math.max(latest, item.start), 0);
  let cursor = 0;
  const steps: ChartItem[] = roadmap.map((step, index) => {
    const duration = durationInDays(step.duration);
    const item: ChartItem = { kind: 'step', label: step.action, start: cursor + offset, duration, index };
    cursor += duration;
    return item;
  });
  // A stable sort keeps milestones ahead of steps with the same start, each in its own order.
  const items = [...milestones, ...steps].sort((a, b) => a.start - b.start);
  const last = items[items.length - 1];
  const span = last === undefined ? 0 : last.start + last.duration;
  return { items, span, weeks: Math.ceil(span / 7) };
}

export const ZOOM_MIN = 0.5;
export const ZOOM_MAX = 3;
export const ZOOM_STEP = 0.2;
/** Zoom change per pixel of change in the distance between two fingers. */
export const PINCH_RATE = 0.005;
export const CHART_MIN_WIDTH = 900;

/** Keeps a zoom within its bounds, rounded to hide floating-point dust from repeated steps. */
export function clampZoom(zoom: number): number {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Math.round(zoom * 1000) / 1000));
}

export function pinchZoom(zoom: number, lastDistance: number, distance: number): number {
  return clampZoom(zoom + (distance - lastDistance) * PINCH_RATE);
}

/** The chart's CSS width: the zoom times the panel's width, never narrower than the minimum. */
export function chartWidth(zoom: number): string {
  return `max(${CHART_MIN_WIDTH}px, ${Math.round(zoom * 1000) / 10}%)`;
}

export const STEP_COLOURS = ['bg-cyan-500', 'bg-teal-500', 'bg-blue-500', 'bg-sky-500', 'bg-indigo-500', 'bg-emerald-500'] as const;
