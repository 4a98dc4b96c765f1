/**
 * The city: every visible idea as a building on a plot, grouped into one district per domain.
 *
 * Props (the dashboard's Explore tab in city mode passes them):
 * - `ideas`: the ideas to show, already filtered and ordered;
 * - `isLoading`: the first page is loading;
 * - `hasMoreIdeas`: the store has further pages (default false);
 * - `isLoadingMore`: a page fetch is running (default false);
 * - `onLoadMoreIdeas`: fetches the next page, asked for once every idea in hand is shown.
 * Clicking a building opens "/idea/{id}".
 */
import { useCallback, useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useTheme } from '../../core/theme/ThemeContext';
import type { Idea } from '../../core/types/idea';
import { buildDistricts } from './cityDistricts';
import { canvasBackground } from './cityPalette';
import { CityPulse } from './CityPulse';
import { DistrictSection } from './DistrictSection';
import { useInView } from './useInView';
import { useProgressiveReveal } from './useProgressiveReveal';
import { useWindowWidth } from './useWindowWidth';

export interface CityViewProps {
  ideas: Idea[];
  isLoading: boolean;
  hasMoreIdeas?: boolean;
  isLoadingMore?: boolean;
  onLoadMoreIdeas?: () => void;
}

/** Share of the load-more area that must be in view to take the next step. */
const LOAD_MORE_THRESHOLD = 0.1;

export function CityView({
  ideas,
  isLoading,
  hasMoreIdeas = false,
  isLoadingMore = false,
  onLoadMoreIdeas,
}: CityViewProps) {
  const { theme } = useTheme();
  const navigate = useNavigate();
  const windowWidth = useWindowWidth();
  const { visibleCount, loadMore, hasHiddenIdeas } = useProgressiveReveal({
    total: ideas.length,
    hasMoreIdeas,
    isLoadingMore,
    onLoadMoreIdeas,
  });

  const visibleIdeas = useMemo(() => ideas.slice(0, visibleCount), [ideas, visibleCount]);
  const districts = useMemo(() => buildDistricts(visibleIdeas), [visibleIdeas]);

  const [loadMoreArea, setLoadMoreArea] = useState<HTMLDivElement | null>(null);
  const watchActive = (hasHiddenIdeas || hasMoreIdeas) && !isLoadingMore;
  useInView(loadMoreArea, loadMore, watchActive, LOAD_MORE_THRESHOLD, visibleCount);

  const openIdea = useCallback((ideaId: string) => navigate(`/idea/${ideaId}`), [navigate]);

  if (isLoading) {
    return <div className="py-16 text-center text-slate-500 dark:text-slate-400">Loading city...</div>;
  }
  if (ideas.length === 0) {
    return (
      <div className="py-16 text-center">
        <p className="text-xl font-semibold text-slate-700 dark:text-slate-200">The city is empty</p>
        <p className="mt-2 text-slate-500 dark:text-slate-400">Create your first idea to start building!</p>
      </div>
    );
  }

  const showLoadMore = hasHiddenIdeas || hasMoreIdeas || isLoadingMore;
  const loadMoreLabel = isLoadingMore
    ? 'Loading More Ideas...'
    : hasHiddenIdeas
      ? 'Load More District Activity'
      : 'Load More Ideas';

  return (
    <div className="space-y-4">
      <CityPulse visibleIdeas={visibleIdeas.length} districts={districts} windowWidth={windowWidth} />
      <div
        data-testid="city-canvas"
        className="rounded-3xl border border-sky-100 p-4 shadow-inner sm:p-6 dark:border-slate-800"
        style={{ background: canvasBackground(theme) }}
      >
        {districts.map((district, index) => (
          <DistrictSection
            key={district.id}
            district={district}
            number={index + 1}
            theme={theme}
            onOpenIdea={openIdea}
          />
        ))}
        {showLoadMore && (
          <div ref={setLoadMoreArea} data-testid="city-load-more" className="mt-6 flex justify-center">
            <button
              type="button"
              onClick={loadMore}
              disabled={isLoadingMore}
              className="rounded-full bg-sky-600 px-5 py-2 text-sm font-semibold text-white shadow transition hover:bg-sky-700 disabled:cursor-not-allowed disabled:opacity-60"
            >
              {loadMoreLabel}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}

export default CityView;
