import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { INDICATOR_SEEN_KEY, THEME_STORAGE_KEY, ThemeProvider, useTheme } from './ThemeContext';

function Probe() {
  const { theme, toggleTheme, showIndicator } = useTheme();
  return (
    <button type="button" onClick={toggleTheme}>
      {theme} {showIndicator ? 'highlighted' : 'plain'}
    </button>
  );
}

describe('ThemeProvider', () => {
  beforeEach(() => {
    localStorage.clear();
    document.documentElement.classList.remove('dark');
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  it('highlights the theme button on the very first start for 7 seconds, then remembers', () => {
    const { unmount } = render(<ThemeProvider><Probe /></ThemeProvider>);
    expect(screen.getByRole('button').textContent).toBe('light highlighted');
    act(() => vi.advanceTimersByTime(6999));
    expect(localStorage.getItem(INDICATOR_SEEN_KEY)).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByRole('button').textContent).toBe('light plain');
    expect(localStorage.getItem(INDICATOR_SEEN_KEY)).toBe('true');
    unmount();

    render(<ThemeProvider><Probe /></ThemeProvider>);
    expect(screen.getByRole('button').textContent).toBe('light plain');
  });

  it('starts dark from storage and keeps the root class and storage in step with toggles', () => {
    localStorage.setItem(THEME_STORAGE_KEY, 'dark');
    localStorage.setItem(INDICATOR_SEEN_KEY, 'true');
    render(<ThemeProvider><Probe /></ThemeProvider>);
    expect(document.documentElement.classList.contains('dark')).toBe(true);

    act(() => screen.getByRole('button').click());
    expect(document.documentElement.classList.contains('dark')).toBe(false);
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('light');
  });
});
