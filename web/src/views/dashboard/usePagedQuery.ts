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
 * loads are dropped, so a slow old page never overwrites a newer one.
 */
export function usePagedQuery<T, C>(enabled: boolean, key: string, fetchPage: (cursor: C | null) => Promise<Page<T, C>>): PagedQuery<T> {
  const [items, setItems] = useState<T[]>([]);
  const [loading, setLoading] = useState(enabled);
  const [loadingMore, setLoadingMore] = useState(false);
  const [hasMore, setHasMore] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const cursor = useRef<C | null>(null);
  const generation = useRef(0);
  const fetchRef = useRef(fetchPage);
  fetchRef.current = fetchPage;

  useEffect(() => {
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
