import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { THEME_STORAGE_KEY, ThemeProvider, type Theme } from '../../core/theme/ThemeContext';
import { RoomEntrance } from './RoomEntrance';

function renderRoom(roomName: string, theme: Theme = 'light') {
  window.localStorage.setItem(THEME_STORAGE_KEY, theme);
  window.localStorage.setItem('hasSeenDarkModeIndicator', 'true');
  const view = (name: string) => (
    <ThemeProvider>
      <RoomEntrance roomName={name}>
        <p>Room content</p>
      </RoomEntrance>
    </ThemeProvider>
  );
  const result = render(view(roomName));
  return { ...result, enter: (name: string) => result.rerender(view(name)) };
}

const overlay = () => screen.queryByTestId('room-entrance-overlay');
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe('RoomEntrance', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('covers the room for 180 ms on entering and again for a new room name', () => {
    const { enter } = renderRoom('Team Workshop');
    expect(screen.getByText('Entering Team Workshop...')).toBeTruthy();
    expect(screen.getByTestId('room-content').style.opacity).toBe('0');
    expect(overlay()?.className).toContain('pointer-events-none');

    advance(179);
    expect(overlay()).not.toBeNull();
    advance(1);
    expect(overlay()).toBeNull();
    expect(screen.getByTestId('room-content').style.opacity).toBe('1');
    expect(screen.getByText('Room content')).toBeTruthy();

    enter('Research Lab');
    expect(screen.getByText('Entering Research Lab...')).toBeTruthy();
    advance(180);
    expect(overlay()).toBeNull();
  });

  it('cancels the pending clear when the room is left', () => {
    const { unmount } = renderRoom('Vision Studio');
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([
    ['light', 'rgba(239, 246, 255, 0.97)', 'rgba(255, 255, 255, 0.96)'],
    ['dark', 'rgba(2, 6, 23, 0.96)', 'rgba(15, 23, 42, 0.94)'],
  ] as const)('uses the %s theme gradient', (theme, edge, middle) => {
    renderRoom('Team Workshop', theme);
    const background = overlay()?.style.background ?? '';
    expect(background).toContain('linear-gradient');
    expect(background).toContain(`${edge}, ${middle}, ${edge}`);
  });
});
