import { memo } from 'react';
import type { Theme } from '../../core/theme/ThemeContext';
import { BuildingCard } from './BuildingCard';
import { plural, type CityDistrict } from './cityDistricts';

export interface DistrictSectionProps {
  district: CityDistrict;
  /** The district's number, from 1. */
  number: number;
  theme: Theme;
  onOpenIdea: (ideaId: string) => void;
}

/** The same district drawn again: same number, theme and action, and the same ideas in order. */
function sameSection(before: DistrictSectionProps, after: DistrictSectionProps): boolean {
  const a = before.district.ideas;
  const b = after.district.ideas;
  return (
    before.number === after.number &&
    before.theme === after.theme &&
    before.onOpenIdea === after.onOpenIdea &&
    before.district.name === after.district.name &&
    a.length === b.length &&
    a.every((idea, index) => idea === b[index])
  );
}

/**
 * One district of the canvas: its heading and its buildings in one sideways-scrolling row.
 * Districts are regrouped on every step; a district whose ideas did not change is not redrawn.
 */
export const DistrictSection = memo(function DistrictSection({ district, number, theme, onOpenIdea }: DistrictSectionProps) {
  return (
    <section aria-label={district.name} className="mb-6 [contain-intrinsic-size:auto_220px] [content-visibility:auto] last-of-type:mb-0">
      <header className="mb-3 flex items-center gap-3">
        <span className="text-xs font-semibold text-slate-500 dark:text-slate-400">{`District ${number}`}</span>
        <h3 className="text-lg font-bold text-slate-800 dark:text-slate-100">{district.name}</h3>
        <span className="rounded-full bg-sky-100 px-2 py-0.5 text-xs font-semibold text-sky-700 dark:bg-cyan-900/50 dark:text-cyan-200">
          {plural(district.ideas.length, 'plot')}
        </span>
      </header>
      <div className="flex gap-4 overflow-x-auto pb-2">
        {district.ideas.map((idea) => (
          <BuildingCard key={idea.id} idea={idea} theme={theme} onOpen={onOpenIdea} />
        ))}
      </div>
    </section>
  );
}, sameSection);
