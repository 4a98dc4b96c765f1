import { GAUGE_CIRCUMFERENCE, GAUGE_RADIUS, gaugeColor, gaugeDashOffset, type GaugeColor } from './scoreGauge';

// Written out in full so the stylesheet build finds every class.
const ARC_CLASSES: Record<GaugeColor, string> = {
  red: 'stroke-red-500',
  yellow: 'stroke-yellow-500',
  green: 'stroke-green-500',
};

export interface RingGaugeProps {
  label: string;
  score: number;
  maximum: number;
}

/** A ring whose coloured arc starts at the top and runs clockwise for score / maximum of the circle. */
export function RingGauge({ label, score, maximum }: RingGaugeProps) {
  const color = gaugeColor(score, maximum);
  return (
    <figure className="flex flex-col items-center gap-2" data-testid="ring-gauge" data-label={label}>
      <div className="relative h-24 w-24">
        <svg viewBox="0 0 100 100" className="h-full w-full -rotate-90" aria-hidden="true">
          <circle cx={50} cy={50} r={GAUGE_RADIUS} fill="none" strokeWidth={10} className="stroke-gray-200 dark:stroke-gray-700" />
          <circle
            cx={50}
            cy={50}
            r={GAUGE_RADIUS}
            fill="none"
            strokeWidth={10}
            strokeLinecap="round"
            strokeDasharray={GAUGE_CIRCUMFERENCE}
            strokeDashoffset={gaugeDashOffset(score, maximum)}
            className={ARC_CLASSES[color]}
            data-color={color}
          />
        </svg>
        <div className="absolute inset-0 flex items-center justify-center text-lg font-bold text-gray-800 dark:text-gray-100">
          {score}
          <span className="text-sm font-normal text-gray-500 dark:text-gray-400">/{maximum}</span>
        </div>
      </div>
      <figcaption className="text-center text-sm font-medium text-gray-700 dark:text-gray-300">{label}</figcaption>
    </figure>
  );
}
