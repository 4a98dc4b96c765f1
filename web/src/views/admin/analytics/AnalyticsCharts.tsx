import { useEffect, useState } from 'react';
import { Cell, Line, LineChart, Pie, PieChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import type { GrowthPoint } from '../../../core/types/analytics';

/**
 * Whether a chart may draw yet: the `order`-th chart of a page draws `order` + 1 frames after it
 * mounts, so that the page's first frame and each chart's layout are separate tasks instead of
 * one long one. Until then the chart's box keeps its place.
 */
function useDrawnAfterFrames(order: number): boolean {
  const [drawn, setDrawn] = useState(false);
  useEffect(() => {
    let frame = 0;
    let left = order + 1;
    const wait = () => {
      left -= 1;
      if (left < 0) setDrawn(true);
      else frame = requestAnimationFrame(wait);
    };
    frame = requestAnimationFrame(wait);
    return () => cancelAnimationFrame(frame);
  }, [order]);
  return drawn;
}

const monthDay = (date: string) => `${date.slice(5, 7)}/${date.slice(8, 10)}`;

/** A growth series: evenly spread points from edge to edge, 0 at the bottom, the largest count (at least 1) at the top. */
export function GrowthChart({ points, color, order = 0 }: { points: GrowthPoint[]; color: string; order?: number }) {
  const top = Math.max(1, ...points.map((point) => point.count));
  const drawn = useDrawnAfterFrames(order);
  return (
    <div>
      <div className="h-40 w-full">
        {drawn && (
          <ResponsiveContainer width="100%" height="100%">
            <LineChart data={points} margin={{ top: 6, right: 6, bottom: 0, left: 6 }}>
              <XAxis dataKey="date" hide padding={{ left: 0, right: 0 }} />
              <YAxis domain={[0, top]} hide />
              <Tooltip formatter={(value) => [value, 'Total']} labelFormatter={(label) => monthDay(String(label))} />
              <Line type="linear" dataKey="count" stroke={color} strokeWidth={2} dot={{ r: 3, fill: color }} isAnimationActive={false} />
            </LineChart>
          </ResponsiveContainer>
        )}
      </div>
      {points.length > 0 && (
        <div className="mt-1 flex justify-between text-xs text-gray-500 dark:text-gray-400">
          <span>{monthDay(points[0].date)}</span>
          <span>{monthDay(points[points.length - 1].date)}</span>
        </div>
      )}
    </div>
  );
}

/** The confidential ring: the non-confidential share in cyan from the top clockwise, then the confidential one in amber. */
export function ConfidentialRing({ confidential, total, order = 0 }: { confidential: number; total: number; order?: number }) {
  const drawn = useDrawnAfterFrames(order);
  const open = Math.max(0, total - confidential);
  const data = [
    { name: 'No (Non-Confidential)', value: open, color: '#06b6d4' },
    { name: 'Yes (Confidential)', value: confidential, color: '#f59e0b' },
  ];
  const share = (value: number) => (total > 0 ? ((value / total) * 100).toFixed(1) : '0.0');
  return (
    <div className="flex flex-wrap items-center gap-6">
      <div className="relative h-36 w-36 shrink-0">
        {drawn && (
          <ResponsiveContainer width="100%" height="100%">
            <PieChart>
              <Pie data={[{ value: 1 }]} dataKey="value" innerRadius="62%" outerRadius="100%" fill="#e5e7eb" stroke="none" isAnimationActive={false} />
              {total > 0 && (
                <Pie data={data} dataKey="value" innerRadius="62%" outerRadius="100%" startAngle={90} endAngle={-270} stroke="none" isAnimationActive={false}>
                  {data.map((entry) => (
                    <Cell key={entry.name} fill={entry.color} />
                  ))}
                </Pie>
              )}
            </PieChart>
          </ResponsiveContainer>
        )}
      </div>
      <ul className="space-y-2 text-sm">
        {data.map((entry) => (
          <li key={entry.name} className="flex items-center gap-2">
            <span className="inline-block h-3 w-3 rounded-full" style={{ backgroundColor: entry.color }} />
            <span className="text-gray-700 dark:text-gray-200">{entry.name}</span>
            <span className="font-semibold text-gray-900 dark:text-gray-100">
              {entry.value} ({share(entry.value)}%)
            </span>
          </li>
        ))}
      </ul>
    </div>
  );
}
