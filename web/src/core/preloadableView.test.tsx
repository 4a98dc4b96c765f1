import { act, render, screen } from '@testing-library/react';
import { Suspense, useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { preloadableView } from './preloadableView';

function Counter({ label }: { label: string }) {
  const [count, setCount] = useState(0);
  return (
    <button type="button" onClick={() => setCount(count + 1)}>
      {label} {count}
    </button>
  );
}

const page = (view: React.ReactNode) => <Suspense fallback={<p>loading</p>}>{view}</Suspense>;

describe('preloadableView', () => {
  it('renders a preloaded view at once, without a fallback, and loads its code once', async () => {
    const load = vi.fn(async () => ({ default: Counter }));
    const View = preloadableView(load);
    await View.preload();
    await View.preload();
    render(page(<View label="ready" />));
    expect(screen.queryByText('loading')).toBeNull();
    expect(screen.getByRole('button').textContent).toBe('ready 0');
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('suspends when not preloaded, and keeps the view and its state when the parent renders again', async () => {
    const View = preloadableView(async () => ({ default: Counter }));
    const { rerender } = render(page(<View label="a" />));
    expect(screen.getByText('loading')).toBeTruthy();
    const button = await screen.findByRole('button');
    act(() => button.click());
    rerender(page(<View label="b" />));
    expect(screen.getByRole('button').textContent).toBe('b 1');
  });

  it('swallows a failed preload and loads again on first render', async () => {
    const load = vi.fn<() => Promise<{ default: typeof Counter }>>().mockRejectedValueOnce(new Error('offline'));
    load.mockResolvedValue({ default: Counter });
    const View = preloadableView(load);
    await expect(View.preload()).resolves.toBeUndefined();
    render(page(<View label="again" />));
    expect((await screen.findByRole('button')).textContent).toBe('again 0');
    expect(load).toHaveBeenCalledTimes(2);
  });
});
