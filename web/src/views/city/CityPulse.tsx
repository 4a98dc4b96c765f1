import type { CityDistrict } from './cityDistricts';
import { plural } from './cityDistricts';

/** Below this window width the strip scrolls sideways instead of wrapping. */
export const NARROW_WINDOW_PX = 768;

export interface CityPulseProps {
  visibleIdeas: number;
  districts: readonly CityDistrict[];
  windowWidth: number;
}

/** The strip over the canvas: the city totals, then one card per district. */
export function CityPulse({ visibleIdeas, districts, windowWidth }: CityPulseProps) {
  const layout = windowWidth < NARROW_WINDOW_PX ? 'flex-nowrap overflow-x-auto' : 'flex-wrap';
  const card = 'shrink-0 rounded-xl border border-sky-100 bg-white/80 px-4 py-3 shadow-sm dark:border-slate-700 dark:bg-slate-900/70';
  return (
    <div data-testid="city-pulse" className={`flex gap-3 pb-2 ${layout}`}>
      <div className={card}>
        <p className="text-xs font-semibold tracking-wide text-sky-600 uppercase dark:text-cyan-300">City Pulse</p>
        <p className="text-sm text-slate-700 dark:text-slate-200">
          {`${visibleIdeas} visible ideas across ${districts.length} districts`}
        </p>
      </div>
      {districts.map((district, index) => (
        <div key={district.id} className={card}>
          <p className="text-xs font-semibold text-slate-500 dark:text-slate-400">{`District ${index + 1}`}</p>
          <p className="text-sm font-semibold text-slate-800 dark:text-slate-100">{district.name}</p>
          <p className="text-xs text-slate-500 dark:text-slate-400">{plural(district.ideas.length, 'active plot')}</p>
        </div>
      ))}
    </div>
  );
}
