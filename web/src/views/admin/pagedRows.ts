import { useCallback, useEffect, useRef, useState } from 'react';
import { reportError } from '../../core/errorReporting';

/** Rows asked for at a time while a table scrolls. */
export const ROWS_PAGE = 200;

/** The pages holding rows [first, last) of `total`, first to last. */
export function pagesFor(first: number, last: number, total: number, pageSize = ROWS_PAGE): number[] {
  const end = Math.min(last, total);
  if (end <= first) return [];
  const pages: number[] = [];
  for (let page = Math.floor(first / pageSize); page * pageSize < end; page += 1) pages.push(page);
  return pages;
}

export interface RowsPage<Row, Extra> {
  rows: Row[];
  /** Rows matching the query. */
  total: number;
  /** Figures the server answers with every page (counts per filter...). */
  extra?: Extra;
}

export interface PagedRows<Row, Extra> {
  /** Rows matching the query; null until the first page answers. */
  total: number | null;
  extra: Extra | undefined;
  /** The row at `index`, or undefined while its page is on its way. */
  rowAt: (index: number) => Row | undefined;
  /** Asks for the pages of rows [first, last) not yet read. */
  want: (first: number, last: number) => void;
  error: string | null;
}

/**
 * A server-sorted, server-filtered table read page by page as its rows come into view. A new
 * `queryKey` (or `generation`, bumped on refresh) starts again from the first page, and answers
 * to an older one are dropped. Nothing is read while not `enabled`.
 */
export function usePagedRows<Row, Extra = undefined>(
  queryKey: string,
  fetchPage: (offset: number, limit: number) => Promise<RowsPage<Row, Extra>>,
  generation: number,
  enabled: boolean,
  component: string,
): PagedRows<Row, Extra> {
  const [pages, setPages] = useState<Map<number, Row[]>>(() => new Map());
  const [total, setTotal] = useState<number | null>(null);
  const [extra, setExtra] = useState<Extra | undefined>(undefined);
  const [error, setError] = useState<string | null>(null);
  const asked = useRef(new Set<number>());
  const ticket = useRef(0);
  const fetcher = useRef(fetchPage);
  fetcher.current = fetchPage;

  const load = useCallback(
    (page: number) => {
      if (asked.current.has(page)) return;
      asked.current.add(page);
      const mine = ticket.current;
      fetcher.current(page * ROWS_PAGE, ROWS_PAGE).then(
        (answer) => {
          if (mine !== ticket.current) return;
          setTotal(answer.total);
          setExtra(answer.extra);
          setPages((known) => new Map(known).set(page, answer.rows));
        },
        (failure: unknown) => {
          if (mine !== ticket.current) return;
          asked.current.delete(page);
          reportError(failure, { component, function: 'loadPage', context: { page } });
          setError(failure instanceof Error && failure.message !== '' ? failure.message : 'Failed to load rows.');
        },
      );
    },
    [component],
  );

  useEffect(() => {
    ticket.current += 1;
    asked.current = new Set();
    setPages(new Map());
    setTotal(null);
    setError(null);
    if (enabled) load(0);
  }, [load, queryKey, generation, enabled]);

  const want = useCallback(
    (first: number, last: number) => {
      if (total === null) return;
      for (const page of pagesFor(first, last, total)) load(page);
    },
    [load, total],
  );
  const rowAt = useCallback((index: number) => pages.get(Math.floor(index / ROWS_PAGE))?.[index % ROWS_PAGE], [pages]);
  return { total, extra, rowAt, want, error };
}
