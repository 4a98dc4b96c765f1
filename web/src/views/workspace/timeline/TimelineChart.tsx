/**
 * The timeline's week-scaled bar chart: a label column, one column per week, a bar per roadmap
 * step and a diamond per completed milestone, drawn at the zoom factor times the panel's width
 * (never narrower than 900 px) and scrolling sideways. Zoom by buttons, slider or a two-finger pinch.
 *
 * Widths are left to CSS (the chart's from the zoom, columns and bars in shares of the week area),
 * so the chart mounts in one pass without measuring its panel, and a zoom renders no row. Rows off
 * screen are neither laid out nor painted until they scroll into view, and a long chart adds
 * them after its first screenful.
 */
import { memo, startTransition, useEffect, useMemo, useRef, useState, type PointerEvent, type TouchEvent } from 'react';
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
/** Rows rendered in the first pass, and in each later batch. */
const ROWS_AT_ONCE = 40;

function fingerDistance(event: TouchEvent): number {
  const [a, b] = [event.touches[0], event.touches[1]];
  return a === undefined || b === undefined ? 0 : Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
}

// One formatter for every date (the same text as toLocaleDateString, without building one per call).
let dateFormat: Intl.DateTimeFormat | null = null;
function dateText(at: string): string {
  const date = new Date(at);
  if (Number.isNaN(date.getTime())) return date.toLocaleDateString();
  dateFormat ??= new Intl.DateTimeFormat();
  return dateFormat.format(date);
}

function tooltip(item: ChartItem, roadmap: RoadmapStep[], milestones: TimelineEvent[]): string {
  if (item.kind === 'milestone') {
    const done = milestones[item.index]?.completedAt ?? '';
    return `Milestone: ${item.label}\nCompleted: ${dateText(done)}`;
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

/**
 * The header and one row per item; rendered again only when the items change, not on zoom. A row's
 * tooltip is written when the pointer first reaches it, so opening the chart formats no dates.
 */
const ChartRows = memo(function ChartRows({ roadmap, milestones, startAt }: Pick<TimelineChartProps, 'roadmap' | 'milestones' | 'startAt'>) {
  const layout = useMemo(() => chartLayout(roadmap, milestones, startAt), [roadmap, milestones, startAt]);
  // A long chart shows its first screenful at once and adds the rest in small batches that
  // never hold up a frame.
  const [rowsShown, setRowsShown] = useState(ROWS_AT_ONCE);
  const total = layout.items.length;
  useEffect(() => {
    if (rowsShown < total) startTransition(() => setRowsShown((shown) => shown + ROWS_AT_ONCE));
  }, [rowsShown, total]);
  const onPointerOver = (event: PointerEvent) => {
    const row = (event.target as Element).closest<HTMLElement>('[data-item]');
    if (row === null || row.title !== '') return;
    const item = layout.items[Number(row.dataset.item)];
    if (item !== undefined) row.title = tooltip(item, roadmap, milestones);
  };
  if (layout.span === 0) return <p className="py-10 text-center text-slate-500 dark:text-slate-400">No duration data available.</p>;
  const percent = (days: number) => `${(days / layout.span) * 100}%`;
  return (
    <div role="rowgroup" onPointerOver={onPointerOver}>
      <div
        role="row"
        style={{ gridTemplateColumns: `${LABEL_WIDTH}px repeat(${layout.weeks}, minmax(0, 1fr))` }}
        className="grid border-b border-slate-200 font-semibold text-slate-700 dark:border-slate-600 dark:text-slate-200"
      >
        <div role="columnheader" className="px-2 py-2">
          Task / Milestone
        </div>
        {Array.from({ length: layout.weeks }, (_, week) => (
          <div role="columnheader" key={week} className="truncate border-l border-slate-200 px-1 py-2 text-center text-xs dark:border-slate-600">
            {`Week ${week + 1}`}
          </div>
        ))}
      </div>
      {layout.items.slice(0, rowsShown).map((item, row) => (
        <div
          role="row"
          key={`${item.kind}-${item.index}`}
          style={{ contentVisibility: 'auto', containIntrinsicSize: 'auto 37px' }}
          data-item={row}
          className="flex border-b border-slate-100 dark:border-slate-700"
        >
          <div role="cell" style={{ width: LABEL_WIDTH }} className="shrink-0 truncate px-2 py-2 text-slate-800 dark:text-slate-100">
            {item.kind === 'milestone' ? `✓ ${item.label}` : item.label}
          </div>
          <div role="cell" className="relative min-w-0 flex-1">
            {item.kind === 'milestone' ? (
              <span aria-label={`Milestone ${item.label}`} className="absolute top-1/2 h-3 w-3 -translate-x-1/2 -translate-y-1/2 rotate-45 bg-green-500" style={{ left: percent(item.start) }} />
            ) : (
              <span
                className={`absolute top-1.5 bottom-1.5 truncate rounded px-1 text-xs leading-6 text-white ${STEP_COLOURS[row % STEP_COLOURS.length]}`}
                style={{ left: percent(item.start), width: percent(item.duration) }}
              >
                {item.label}
              </span>
            )}
          </div>
        </div>
      ))}
    </div>
  );
});

export function TimelineChart({ roadmap, milestones, startAt, zoom, onZoom }: TimelineChartProps) {
  const pinch = useRef({ active: false, distance: 0 });
  const everyStepTimed = roadmap.every((step) => typeof step.duration === 'string' && step.duration !== '');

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

  const body =
    !everyStepTimed && milestones.length === 0 ? (
      <div className="py-10 text-center text-slate-500 dark:text-slate-400">
        <p className="font-semibold">No timeline data available.</p>
        <p className="mt-1 text-sm">The AI-generated roadmap provides future steps, and completed milestones will appear here as they happen.</p>
      </div>
    ) : (
      <div style={{ width: chartWidth(zoom) }} className="text-sm" role="table" aria-label="Timeline chart">
        <ChartRows roadmap={roadmap} milestones={milestones} startAt={startAt} />
      </div>
    );

  return (
    <div className="space-y-3">
      <ZoomControls zoom={zoom} onZoom={onZoom} />
      <div className="overflow-x-auto rounded-xl border border-slate-200 dark:border-slate-600" onTouchStart={onTouchStart} onTouchMove={onTouchMove} onTouchEnd={onTouchEnd}>
        {body}
      </div>
    </div>
  );
}
