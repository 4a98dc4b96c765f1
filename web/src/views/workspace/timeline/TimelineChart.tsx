/**
 * The timeline's week-scaled bar chart: a label column, one column per week, a bar per roadmap
 * step and a diamond per completed milestone, drawn at the zoom factor times the panel's width
 * (never narrower than 900 px) and scrolling sideways. Zoom by buttons, slider or a two-finger pinch.
 */
import { useEffect, useRef, useState, type TouchEvent } from 'react';
import type { RoadmapStep } from '../../../core/types/aiReport';
import type { TimelineEvent } from '../../../core/types/idea';
import { chartLayout, chartWidth, clampZoom, pinchZoom, STEP_COLOURS, ZOOM_MAX, ZOOM_MIN, ZOOM_STEP, type ChartItem } from './timelineLayout';

export interface TimelineChartProps {
  roadmap: RoadmapStep[];
  milestones: TimelineEvent[];
  startAt: number;
  zoom: number;
  onZoom: (zoom: number) => void;
}

const LABEL_WIDTH = 220;

function fingerDistance(event: TouchEvent): number {
  const [a, b] = [event.touches[0], event.touches[1]];
  return a === undefined || b === undefined ? 0 : Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
}

function tooltip(item: ChartItem, roadmap: RoadmapStep[], milestones: TimelineEvent[]): string {
  if (item.kind === 'milestone') {
    const done = milestones[item.index]?.completedAt ?? '';
    return `Milestone: ${item.label}\nCompleted: ${new Date(done).toLocaleDateString()}`;
  }
  const step = roadmap[item.index];
  return `Action: ${step?.action ?? ''}\nDeliverable: ${step?.deliverable ?? ''}\nDuration: ${step?.duration ?? ''}`;
}

function ZoomControls({ zoom, onZoom }: { zoom: number; onZoom: (zoom: number) => void }) {
  const button = 'h-8 w-8 rounded-lg border border-slate-300 text-lg font-bold text-slate-700 hover:bg-slate-100 dark:border-slate-600 dark:text-slate-200 dark:hover:bg-slate-700';
  return (
    <div className="flex flex-wrap items-center gap-2 text-sm text-slate-600 dark:text-slate-300">
      <span>Zoom:</span>
      <button type="button" className={button} aria-label="Zoom out" onClick={() => onZoom(clampZoom(zoom - ZOOM_STEP))}>
        -
      </button>
      <input
        type="range"
        aria-label="Zoom"
        min={ZOOM_MIN}
        max={ZOOM_MAX}
        step={0.1}
        value={zoom}
        onChange={(event) => onZoom(clampZoom(Number(event.target.value)))}
        className="w-32 accent-cyan-600"
      />
      <button type="button" className={button} aria-label="Zoom in" onClick={() => onZoom(clampZoom(zoom + ZOOM_STEP))}>
        +
      </button>
      <span className="sm:hidden">(Pinch to zoom)</span>
    </div>
  );
}

export function TimelineChart({ roadmap, milestones, startAt, zoom, onZoom }: TimelineChartProps) {
  const frame = useRef<HTMLDivElement>(null);
  const [panelWidth, setPanelWidth] = useState(0);
  const pinch = useRef({ active: false, distance: 0 });

  useEffect(() => {
    const element = frame.current;
    if (element === null) return;
    const measure = () => setPanelWidth(element.clientWidth);
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const everyStepTimed = roadmap.every((step) => typeof step.duration === 'string' && step.duration !== '');
  const layout = chartLayout(roadmap, milestones, startAt);
  const width = chartWidth(zoom, panelWidth);
  const weekArea = Math.max(0, width - LABEL_WIDTH);

  const onTouchStart = (event: TouchEvent) => {
    if (event.touches.length === 2) pinch.current = { active: true, distance: fingerDistance(event) };
  };
  const onTouchMove = (event: TouchEvent) => {
    if (!pinch.current.active || event.touches.length !== 2) return;
    const distance = fingerDistance(event);
    onZoom(pinchZoom(zoom, pinch.current.distance, distance));
    pinch.current.distance = distance;
  };
  const onTouchEnd = () => {
    pinch.current.active = false;
  };

  let body;
  if (!everyStepTimed && milestones.length === 0) {
    body = (
      <div className="py-10 text-center text-slate-500 dark:text-slate-400">
        <p className="font-semibold">No timeline data available.</p>
        <p className="mt-1 text-sm">The AI-generated roadmap provides future steps, and completed milestones will appear here as they happen.</p>
      </div>
    );
  } else if (layout.span === 0) {
    body = <p className="py-10 text-center text-slate-500 dark:text-slate-400">No duration data available.</p>;
  } else {
    const weekWidth = weekArea / layout.weeks;
    body = (
      <div style={{ width }} className="text-sm" role="table" aria-label="Timeline chart">
        <div role="row" className="flex border-b border-slate-200 font-semibold text-slate-700 dark:border-slate-600 dark:text-slate-200">
          <div role="columnheader" style={{ width: LABEL_WIDTH }} className="shrink-0 px-2 py-2">
            Task / Milestone
          </div>
          {Array.from({ length: layout.weeks }, (_, week) => (
            <div role="columnheader" key={week} style={{ width: weekWidth }} className="shrink-0 truncate border-l border-slate-200 px-1 py-2 text-center text-xs dark:border-slate-600">
              {`Week ${week + 1}`}
            </div>
          ))}
        </div>
        {layout.items.map((item, row) => (
          <div role="row" key={`${item.kind}-${item.index}`} className="flex border-b border-slate-100 dark:border-slate-700" title={tooltip(item, roadmap, milestones)}>
            <div role="cell" style={{ width: LABEL_WIDTH }} className="shrink-0 truncate px-2 py-2 text-slate-800 dark:text-slate-100">
              {item.kind === 'milestone' ? `✓ ${item.label}` : item.label}
            </div>
            <div role="cell" className="relative shrink-0" style={{ width: weekArea }}>
              {item.kind === 'milestone' ? (
                <span
                  aria-label={`Milestone ${item.label}`}
                  className="absolute top-1/2 h-3 w-3 -translate-x-1/2 -translate-y-1/2 rotate-45 bg-green-500"
                  style={{ left: `${(item.start / layout.span) * 100}%` }}
                />
              ) : (
                <span
                  className={`absolute top-1.5 bottom-1.5 truncate rounded px-1 text-xs leading-6 text-white ${STEP_COLOURS[row % STEP_COLOURS.length]}`}
                  style={{ left: `${(item.start / layout.span) * 100}%`, width: `${(item.duration / layout.span) * 100}%` }}
                >
                  {item.label}
                </span>
              )}
            </div>
          </div>
        ))}
      </div>
    );
  }

  return (
    <div className="space-y-3">
      <ZoomControls zoom={zoom} onZoom={onZoom} />
      <div ref={frame} className="overflow-x-auto rounded-xl border border-slate-200 dark:border-slate-600" onTouchStart={onTouchStart} onTouchMove={onTouchMove} onTouchEnd={onTouchEnd}>
        {body}
      </div>
    </div>
  );
}
