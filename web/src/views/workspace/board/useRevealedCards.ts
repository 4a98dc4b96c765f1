/**
 * Draws a long column a page of cards at a time, each page when the end of what is drawn is in
 * or near sight, so opening or filtering a board of hundreds of tasks costs only the cards in
 * sight. Even the first page waits for the column's first layout: the board's frame and its
 * cards then land in separate frames. Without IntersectionObserver (tests) every card is drawn.
 */
import { useEffect, useRef, useState } from 'react';

export const CARD_PAGE = 6;
/** How far below the column's visible end the next page is already drawn. */
const AHEAD = '0px 0px 400px 0px';

export function useRevealedCards(total: number) {
  const observable = typeof IntersectionObserver !== 'undefined';
  const [shown, setShown] = useState(observable ? 0 : Number.POSITIVE_INFINITY);
  const scrollRef = useRef<HTMLDivElement>(null);
  const sentinelRef = useRef<HTMLDivElement>(null);
  const hasMore = shown < total;

  useEffect(() => {
    const sentinel = sentinelRef.current;
    if (!observable || !hasMore || sentinel === null) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setShown((count) => count + CARD_PAGE);
      },
      { root: scrollRef.current, rootMargin: AHEAD },
    );
    observer.observe(sentinel);
    return () => observer.disconnect();
  }, [observable, hasMore, shown]);

  return { shown, hasMore, scrollRef, sentinelRef };
}
