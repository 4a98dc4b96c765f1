import { render } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { seedDatabase } from './seedDatabase';
import { SETUP_DELAY_MS, SETUP_FLAG_KEY, runOneTimeSetup, useOneTimeSetup, type SeedLoader } from './useOneTimeSetup';

vi.mock('./seedDatabase', () => ({ seedDatabase: vi.fn(async () => {}) }));

function loaderOf(seed: () => Promise<void>) {
  return vi.fn<SeedLoader>(async () => ({ seedDatabase: seed }));
}

describe('one-time setup', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    localStorage.clear();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each(['true', 'false', '1', 'done'])('does nothing when the flag already holds "%s"', async (value) => {
    localStorage.setItem(SETUP_FLAG_KEY, value);
    const load = loaderOf(async () => {});
    await runOneTimeSetup(localStorage, load);
    await vi.runAllTimersAsync();
    expect(load).not.toHaveBeenCalled();
    expect(localStorage.getItem(SETUP_FLAG_KEY)).toBe(value);
  });

  it('runs after the delay and then stores "true"', async () => {
    localStorage.setItem(SETUP_FLAG_KEY, '');
    const seed = vi.fn(async () => {});
    const load = loaderOf(seed);
    const done = runOneTimeSetup(localStorage, load);

    await vi.advanceTimersByTimeAsync(SETUP_DELAY_MS - 1);
    expect(load).not.toHaveBeenCalled();

    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(seed).toHaveBeenCalledOnce();
    expect(localStorage.getItem(SETUP_FLAG_KEY)).toBe('true');
  });

  it.each<[string, SeedLoader]>([
    ['the routine fails', loaderOf(async () => Promise.reject(new Error('seed failed')))],
    ['its module fails to load', async () => Promise.reject(new Error('seed failed'))],
  ])('leaves the flag absent and logs when %s', async (_, load) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const done = runOneTimeSetup(localStorage, load);
    await vi.advanceTimersByTimeAsync(SETUP_DELAY_MS);
    await done;
    expect(localStorage.getItem(SETUP_FLAG_KEY)).toBeNull();
    expect(log).toHaveBeenCalledWith('One-time setup failed:', new Error('seed failed'));
  });

  it('starts once per page load from the hook, even under StrictMode and remounts', async () => {
    function Frame() {
      useOneTimeSetup();
      return null;
    }
    render(
      <StrictMode>
        <Frame />
      </StrictMode>,
    ).unmount();
    render(<Frame />);

    await vi.advanceTimersByTimeAsync(SETUP_DELAY_MS);
    await vi.waitFor(() => expect(localStorage.getItem(SETUP_FLAG_KEY)).toBe('true'));
    expect(seedDatabase).toHaveBeenCalledOnce();
  });
});
