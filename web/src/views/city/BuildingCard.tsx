import { memo } from 'react';
import type { Theme } from '../../core/theme/ThemeContext';
import type { Idea } from '../../core/types/idea';
import { BuildingDrawing } from './BuildingDrawing';
import { getBuildingPhase, getIdeaProgress, progressBarWidth } from './cityProgress';

export interface BuildingCardProps {
  idea: Idea;
  theme: Theme;
  onOpen: (ideaId: string) => void;
}

/**
 * One plot: the building for the idea's progress, its title and a progress bar. Memoised: a
 * load-more step adds cards without drawing the ones already shown again (the idea objects keep
 * their identity across pages). The card skips rendering while scrolled out of its row.
 */
export const BuildingCard = memo(function BuildingCard({ idea, theme, onOpen }: BuildingCardProps) {
  const progress = getIdeaProgress(idea);
  return (
    <button
      type="button"
      onClick={() => onOpen(idea.id)}
      className="w-[180px] shrink-0 rounded-xl [contain-intrinsic-size:180px_164px] [content-visibility:auto] border border-sky-100 bg-white/80 p-2 text-left shadow-sm transition-transform duration-200 hover:-translate-y-1 hover:shadow-md dark:border-slate-700 dark:bg-slate-900/70"
    >
      <div className="relative h-[118px]">
        <BuildingDrawing phase={getBuildingPhase(progress)} theme={theme} />
        <span className="absolute top-1 right-1 rounded-full bg-sky-600 px-2 py-0.5 text-xs font-semibold text-white">
          {`${progress}%`}
        </span>
      </div>
      <p className="mt-1 truncate text-sm font-semibold text-slate-800 dark:text-slate-100">{idea.title}</p>
      <div className="mt-1 h-1.5 w-full overflow-hidden rounded-full bg-slate-200 dark:bg-slate-700">
        <div
          data-testid="building-progress"
          className="h-full rounded-full bg-sky-500"
          style={{ width: `${progressBarWidth(progress)}%` }}
        />
      </div>
    </button>
  );
});
