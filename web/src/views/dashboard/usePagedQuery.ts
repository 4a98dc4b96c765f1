import { useCallback, useEffect, useRef, useState } from 'react';

export interface Page<T, C> {
  items: T[];
  cursor: C | null;
  hasMore: boolean;
}

export interface PagedQuery<T> {
  items: T[];
  /** The first page is on its way. */
  loading: boolean;
  loadingMore: boolean;
  hasMore: boolean;
  error: unknown;
  loadMore: () => void;
}

/**
 * A list read page by page. A change of `key` (or enabling) loads the first page again and
 * replaces the list; `loadMore` appends the page after the last cursor. Answers to superseded
 * loads are dropped, so a slow old page never overwrites a newer one. `firstPage`, a first page
 * already in hand when the list mounts, is shown from the first render instead of being read;
 * it stands for the mount's `key` only.
 */
export function usePagedQuery<T, C>(
  enabled: boolean,
  key: string,
  fetchPage: (cursor: C | null) => Promise<Page<T, C>>,
  firstPage: Page<T, C> | null = null,
): PagedQuery<T> {
  // The key the mount's first page stands for, until the key changes.
  const givenFor = useRef<string | null>(enabled && firstPage !== null ? key : null);
  const given = givenFor.current === null ? null : firstPage;
  const [items, setItems] = useState<T[]>(() => given?.items ?? []);
  const [loading, setLoading] = useState(enabled && given === null);
  const [loadingMore, setLoadingMore] = useState(false);
  const [hasMore, setHasMore] = useState(given?.hasMore ?? false);
  const [error, setError] = useState<unknown>(null);
  const cursor = useRef<C | null>(given?.cursor ?? null);
  const generation = useRef(0);
  const fetchRef = useRef(fetchPage);
  fetchRef.current = fetchPage;

  useEffect(() => {
    if (givenFor.current !== null) {
      // The page given at mount is the current one for as long as the key is the mount's.
      if (enabled && givenFor.current === key) return;
      givenFor.current = null;
    }
    generation.current += 1;
    const mine = generation.current;
    cursor.current = null;
    setItems([]);
    setHasMore(false);
    setError(null);
    setLoadingMore(false);
    if (!enabled) {
      setLoading(false);
      return;
    }
    setLoading(true);
    fetchRef
      .current(null)
      .then((page) => {
        if (generation.current !== mine) return;
        cursor.current = page.cursor;
        setItems(page.items);
        setHasMore(page.hasMore);
      })
      .catch((failure: unknown) => {
        if (generation.current === mine) setError(failure);
      })
      .finally(() => {
        if (generation.current === mine) setLoading(false);
      });
  }, [enabled, key]);

  const loadMore = useCallback(() => {
    if (loadingMore || !hasMore) return;
    const mine = generation.current;
    setLoadingMore(true);
    fetchRef
      .current(cursor.current)
      .then((page) => {
        if (generation.current !== mine) return;
        cursor.current = page.cursor;
        setItems((current) => [...current, ...page.items]);
        setHasMore(page.hasMore);
      })
      .catch((failure: unknown) => {
        if (generation.current === mine) setError(failure);
      })
      .finally(() => {
        if (generation.current === mine) setLoadingMore(false);
      });
  }, [hasMore, loadingMore]);

  return { items, loading, loadingMore, hasMore, error, loadMore };
}
