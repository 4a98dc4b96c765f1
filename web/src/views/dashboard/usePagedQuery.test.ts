import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { usePagedQuery, type Page } from './usePagedQuery';

const page = (items: string[], cursor: string | null, hasMore = cursor !== null): Page<string, string> => ({ items, cursor, hasMore });
const flush = () => act(async () => undefined);

describe('usePagedQuery with a first page in hand', () => {
  it('shows it from the first render, reads nothing for it, and pages on from its cursor', async () => {
    const fetchPage = vi.fn(async (cursor: string | null) => (cursor === 'a2' ? page(['a3'], null) : page(['x'], null)));
    const { result } = renderHook(() => usePagedQuery(true, 'opening', fetchPage, page(['a1', 'a2'], 'a2')));
    expect(result.current).toMatchObject({ items: ['a1', 'a2'], loading: false, hasMore: true });
    await flush();
    expect(fetchPage).not.toHaveBeenCalled();
    act(() => result.current.loadMore());
    await flush();
    expect(fetchPage.mock.calls).toEqual([['a2']]);
    expect(result.current).toMatchObject({ items: ['a1', 'a2', 'a3'], hasMore: false });
  });

  it('stands for the mount key only: a new key reads afresh, and so does coming back to the first key', async () => {
    const fetchPage = vi.fn(async () => page(['fresh'], null));
    const { result, rerender } = renderHook(({ key }) => usePagedQuery(true, key, fetchPage, page(['given'], null)), {
      initialProps: { key: 'opening' },
    });
    rerender({ key: 'stage=MVP' });
    await flush();
    expect(result.current.items).toEqual(['fresh']);
    rerender({ key: 'opening' });
    expect(result.current).toMatchObject({ items: [], loading: true });
    await flush();
    expect(fetchPage).toHaveBeenCalledTimes(2);
    expect(result.current.items).toEqual(['fresh']);
  });

  it('is ignored when the list is not enabled at mount, and the list reads once it is', async () => {
    const fetchPage = vi.fn(async () => page(['fresh'], null));
    const { result, rerender } = renderHook(({ enabled }) => usePagedQuery(enabled, 'opening', fetchPage, page(['given'], null)), {
      initialProps: { enabled: false },
    });
    expect(result.current).toMatchObject({ items: [], loading: false });
    rerender({ enabled: true });
    await flush();
    expect(result.current.items).toEqual(['fresh']);
  });

  it('reads as before without one: loading first, then the page', async () => {
    const fetchPage = vi.fn(async () => page(['fresh'], 'c'));
    const { result } = renderHook(() => usePagedQuery(true, 'opening', fetchPage));
    expect(result.current).toMatchObject({ items: [], loading: true });
    await flush();
    expect(result.current).toMatchObject({ items: ['fresh'], loading: false, hasMore: true });
  });
});
