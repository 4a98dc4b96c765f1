import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CalmRoomPage } from './CalmRoomPage';
import { playChime } from './chime';
import MusicPlayerHost from './MusicPlayerHost';
import { MusicPlayerProvider } from './MusicPlayerContext';

vi.mock('./chime', () => ({ playChime: vi.fn(), prepareChime: vi.fn(async () => undefined) }));

let play: ReturnType<typeof vi.fn>;

function room() {
  render(
    <MemoryRouter initialEntries={['/calm-room']}>
      <MusicPlayerProvider>
        <CalmRoomPage />
        <MusicPlayerHost />
      </MusicPlayerProvider>
    </MemoryRouter>,
  );
}

beforeEach(() => {
  vi.useFakeTimers();
  play = vi.fn(async () => undefined);
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(play as unknown as () => Promise<void>);
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockImplementation(() => undefined);
  vi.spyOn(HTMLMediaElement.prototype, 'load').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const clock = () => screen.getByRole('timer').textContent;
async function press(name: string) {
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name }));
  });
}
async function wait(seconds: number) {
  await act(async () => {
    vi.advanceTimersByTime(seconds * 1000);
  });
}

describe('the focus timer', () => {
  it('counts down, chimes once at 00:00 and stops; Start at 00:00 chimes again at once', { timeout: 30_000 }, async () => {
    room();
    expect(clock()).toBe('30:00');
    await press('Start');
    await wait(61);
    expect(clock()).toBe('28:59');
    await press('Pause');
    await wait(10);
    expect(clock()).toBe('28:59');
    await press('Start');
    await wait(28 * 60 + 59 + 30);
    expect(clock()).toBe('00:00');
    expect(playChime).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'Start' })).toBeTruthy();

    await press('Start');
    expect(playChime).toHaveBeenCalledTimes(2);
    await wait(5);
    expect(clock()).toBe('00:00');
    await press('Reset');
    expect(clock()).toBe('30:00');
  });
});

describe('the player in the room', () => {
  it('is drawn in the room slot; choosing a track while paused does not start it', async () => {
    room();
    const slot = document.getElementById('calm-room-audio-slot');
    expect(slot?.querySelector('[aria-label="Ambient sound"]')).not.toBeNull();
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: /Rainy Lake ASMR/ }));
    });
    expect(screen.getByTestId('player-title').textContent).toBe('Rainy Lake ASMR');
    const audio = screen.getByTestId('ambient-audio') as HTMLAudioElement;
    await act(async () => {
      fireEvent(audio, new Event('loadeddata'));
    });
    expect(play).not.toHaveBeenCalled();
  });

  it('choosing a track while playing starts the new one once its data arrives', async () => {
    room();
    const audio = screen.getByTestId('ambient-audio') as HTMLAudioElement;
    Object.defineProperty(audio, 'readyState', { configurable: true, get: () => 4 });
    await press('Play');
    expect(play).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'Pause' })).toBeTruthy();
    await press('Next track');
    expect(screen.getByTestId('player-title').textContent).toBe('Firewood Burning');
    await act(async () => {
      fireEvent(audio, new Event('loadeddata'));
    });
    expect(play).toHaveBeenCalledTimes(2);
    expect(audio.getAttribute('src')).toBe('/audio/firewood-burning-sound-179862.mp3');
  });
});
