import { useCallback, useState } from 'react';

/** How many more ideas each load-more step reveals, and how many show at first. */
export const REVEAL_PAGE = 15;

export interface ProgressiveRevealOptions {
  /** How many ideas are in hand. */
  total: number;
  hasMoreIdeas: boolean;
  isLoadingMore: boolean;
  onLoadMoreIdeas?: () => void;
}

export interface ProgressiveReveal {
  visibleCount: number;
  /** Reveal the next page of ideas in hand, or, with none hidden, ask for the next page. */
  loadMore: () => void;
  hasHiddenIdeas: boolean;
}

/**
 * The number of ideas shown: 15 at first, 15 more per step. A shorter list (new filters) starts
 * again at 15; a longer one never shows fewer than 15.
 */
export function useProgressiveReveal({
  total,
  hasMoreIdeas,
  isLoadingMore,
  onLoadMoreIdeas,
}: ProgressiveRevealOptions): ProgressiveReveal {
  const [visibleCount, setVisibleCount] = useState(REVEAL_PAGE);
  const [previousTotal, setPreviousTotal] = useState(total);

  // Adjusted while rendering so the first paint after a list change already uses the new count.
  let count = visibleCount;
  if (total !== previousTotal) {
    if (total < previousTotal || count < REVEAL_PAGE) count = REVEAL_PAGE;
    setPreviousTotal(total);
    if (count !== visibleCount) setVisibleCount(count);
  }

  const loadMore = useCallback(() => {
    if (count < total) {
      setVisibleCount(Math.min(count + REVEAL_PAGE, total));
    } else if (!isLoadingMore && hasMoreIdeas) {
      onLoadMoreIdeas?.();
    }
  }, [count, total, isLoadingMore, hasMoreIdeas, onLoadMoreIdeas]);

  return { visibleCount: count, loadMore, hasHiddenIdeas: count < total };
}
