import { afterEach, describe, expect, it, vi } from 'vitest';
import { getAllIdeaRows, getIdeaRowsPage, type IdeaRowsQuery } from './analyticsService';
import { getAnalyticsIdeaRows } from './operations.generated';

vi.mock('./operations.generated', () => ({
  getAnalyticsIdeaRows: vi.fn(),
  getComprehensiveAnalytics: vi.fn(),
  recordAnalyticsEvents: vi.fn(),
}));

const columns = ['id', 'title', 'createdAt'];
const query: IdeaRowsQuery = { sortBy: 'title', direction: 'asc', search: 'tech', stage: 'all', status: 'active' };

function answer(ids: string[], total: number, nextOffset: number | null) {
  return { columns, rows: ids.map((id) => [id, `Idea ${id}`, '2026-03-01T00:00:00.000Z']), total, nextOffset };
}

describe('ideas table pages', () => {
  afterEach(() => vi.clearAllMocks());

  it('asks the server for one page with the query and unpacks its rows', async () => {
    vi.mocked(getAnalyticsIdeaRows).mockResolvedValue(answer(['a', 'b'], 7, 4));
    const page = await getIdeaRowsPage(query, 2, 2);
    expect(getAnalyticsIdeaRows).toHaveBeenCalledWith({ ...query, offset: 2, limit: 2 });
    expect(page.total).toBe(7);
    expect(page.nextOffset).toBe(4);
    expect(page.rows[1]).toEqual({ id: 'b', title: 'Idea b', createdAt: new Date('2026-03-01T00:00:00.000Z') });
  });

  it('exports every matching row by following the pages to the last, in order', async () => {
    vi.mocked(getAnalyticsIdeaRows)
      .mockResolvedValueOnce(answer(['a', 'b'], 3, 1000))
      .mockResolvedValueOnce(answer(['c'], 3, null));
    const rows = await getAllIdeaRows(query);
    expect(rows.map((row) => row.id)).toEqual(['a', 'b', 'c']);
    expect(vi.mocked(getAnalyticsIdeaRows).mock.calls.map(([data]) => data.offset)).toEqual([0, 1000]);
    expect(vi.mocked(getAnalyticsIdeaRows).mock.calls.every(([data]) => data.status === 'active' && data.search === 'tech')).toBe(true);
  });

  it('fails the export when a page fails, rather than saving part of it', async () => {
    vi.mocked(getAnalyticsIdeaRows)
      .mockResolvedValueOnce(answer(['a'], 2, 1000))
      .mockRejectedValueOnce(new Error('unavailable'));
    await expect(getAllIdeaRows(query)).rejects.toThrow('unavailable');
  });
});
