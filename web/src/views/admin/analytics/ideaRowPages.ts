import { useCallback, useEffect, useRef, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { getIdeaRowsPage, type IdeaRowsQuery } from '../../../core/services/analyticsService';
import type { IdeaAnalyticsRow } from '../../../core/types/analytics';

/** Rows asked for at a time while the table scrolls. */
export const IDEA_ROWS_PAGE = 200;

/** The pages holding rows [first, last) of `total`, first to last. */
export function pagesFor(first: number, last: number, total: number, pageSize = IDEA_ROWS_PAGE): number[] {
  const end = Math.min(last, total);
  if (end <= first) return [];
  const pages: number[] = [];
  for (let page = Math.floor(first / pageSize); page * pageSize < end; page += 1) pages.push(page);
  return pages;
}

export interface IdeaRowPages {
  /** Rows matching the query; null until the first page answers. */
  total: number | null;
  /** The row at `index`, or undefined while its page is on its way. */
  rowAt: (index: number) => IdeaAnalyticsRow | undefined;
  /** Asks for the pages of rows [first, last) not yet read. */
  want: (first: number, last: number) => void;
  error: string | null;
}

/**
 * The ideas table's rows for `query`, read page by page as they come into view. A new query
 * (or `generation`, bumped on refresh) starts again from the first page; answers to an older
 * query are dropped. Nothing is read while not `enabled` (the table is not shown).
 */
export function useIdeaRowPages(query: IdeaRowsQuery, generation: number, enabled: boolean): IdeaRowPages {
  const [pages, setPages] = useState<Map<number, IdeaAnalyticsRow[]>>(() => new Map());
  const [total, setTotal] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);
  const asked = useRef(new Set<number>());
  const current = useRef(0);
  const queryKey = JSON.stringify(query);

  const load = useCallback(
    (page: number) => {
      if (asked.current.has(page)) return;
      asked.current.add(page);
      const ticket = current.current;
      const parsed = JSON.parse(queryKey) as IdeaRowsQuery;
      getIdeaRowsPage(parsed, page * IDEA_ROWS_PAGE, IDEA_ROWS_PAGE).then(
        (answer) => {
          if (ticket !== current.current) return;
          setTotal(answer.total);
          setPages((known) => new Map(known).set(page, answer.rows));
        },
        (failure: unknown) => {
          if (ticket !== current.current) return;
          asked.current.delete(page);
          reportError(failure, { component: 'IdeasTable', function: 'loadPage', context: { page } });
          setError(failure instanceof Error && failure.message !== '' ? failure.message : 'Failed to load ideas.');
        },
      );
    },
    [queryKey],
  );

  useEffect(() => {
    current.current += 1;
    asked.current = new Set();
    setPages(new Map());
    setTotal(null);
    setError(null);
    if (enabled) load(0);
  }, [load, generation, enabled]);

  const want = useCallback(
    (first: number, last: number) => {
      if (total === null) return;
      for (const page of pagesFor(first, last, total)) load(page);
    },
    [load, total],
  );
  const rowAt = useCallback((index: number) => pages.get(Math.floor(index / IDEA_ROWS_PAGE))?.[index % IDEA_ROWS_PAGE], [pages]);
  return { total, rowAt, want, error };
}
