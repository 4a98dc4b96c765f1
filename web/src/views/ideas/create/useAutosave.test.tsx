import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTOSAVE_DELAY_MS, useAutosave } from './useAutosave';

const KEY = 'autosave-create-idea-u1';

function render(initial: { value: object; enabled: boolean }) {
  return renderHook(({ value, enabled }) => useAutosave(KEY, value, enabled), { initialProps: initial });
}

describe('useAutosave', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    localStorage.clear();
  });
  afterEach(() => vi.useRealTimers());

  it('writes 2 s after the last change, each change restarting the wait', () => {
    const { rerender } = render({ value: { title: '' }, enabled: true });
    rerender({ value: { title: 'A' }, enabled: true });
    act(() => vi.advanceTimersByTime(AUTOSAVE_DELAY_MS - 1));
    rerender({ value: { title: 'AB' }, enabled: true });
    act(() => vi.advanceTimersByTime(AUTOSAVE_DELAY_MS - 1));
    expect(localStorage.getItem(KEY)).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(localStorage.getItem(KEY)).toBe('{"title":"AB"}');
  });

  it('writes nothing on opening, nor while disabled (preview shown, draft opened)', () => {
    const { rerender } = render({ value: { title: 'restored' }, enabled: true });
    act(() => vi.advanceTimersByTime(AUTOSAVE_DELAY_MS * 2));
    expect(localStorage.getItem(KEY)).toBeNull();
    rerender({ value: { title: 'changed' }, enabled: false });
    act(() => vi.advanceTimersByTime(AUTOSAVE_DELAY_MS * 2));
    expect(localStorage.getItem(KEY)).toBeNull();
  });

  it('clear removes the entry and cancels a pending write', () => {
    localStorage.setItem(KEY, '{"title":"old"}');
    const { result, rerender } = render({ value: { title: '' }, enabled: true });
    rerender({ value: { title: 'typed just before publishing' }, enabled: true });
    act(() => result.current.clear());
    act(() => vi.advanceTimersByTime(AUTOSAVE_DELAY_MS * 2));
    expect(localStorage.getItem(KEY)).toBeNull();
  });

  it('skips a write that storage refuses', () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const { rerender } = render({ value: { title: '' }, enabled: true });
    rerender({ value: { title: 'big' }, enabled: true });
    expect(() => act(() => vi.advanceTimersByTime(AUTOSAVE_DELAY_MS))).not.toThrow();
    setItem.mockRestore();
  });
});
