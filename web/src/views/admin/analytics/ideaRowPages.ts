import { useCallback } from 'react';
import { getIdeaRowsPage, type IdeaRowsQuery } from '../../../core/services/analyticsService';
import type { IdeaAnalyticsRow } from '../../../core/types/analytics';
import { usePagedRows, type PagedRows } from '../pagedRows';

/** The ideas table's rows for `query`, read from the server page by page as they come into view. */
export function useIdeaRowPages(query: IdeaRowsQuery, generation: number, enabled: boolean): PagedRows<IdeaAnalyticsRow, undefined> {
  const queryKey = JSON.stringify(query);
  const fetchPage = useCallback(
    (offset: number, limit: number) => getIdeaRowsPage(JSON.parse(queryKey) as IdeaRowsQuery, offset, limit),
    [queryKey],
  );
  return usePagedRows(queryKey, fetchPage, generation, enabled, 'IdeasTable');
}
