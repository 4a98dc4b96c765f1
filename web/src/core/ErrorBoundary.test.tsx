import { render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { ErrorBoundary } from './ErrorBoundary';

// Vitest's jsdom environment exposes its JSDOM instance; reconfigure() moves the page to another URL.
declare const jsdom: { reconfigure(settings: { url: string }): void };

const HEADING = 'Something went wrong.';
const ADVICE = 'Please refresh the page or return later. If the problem persists, contact support.';

function Thrower({ value }: { value: unknown }): never {
  throw value;
}

function renderFailing(value: unknown) {
  return render(
    <ErrorBoundary>
      <Thrower value={value} />
    </ErrorBoundary>,
  );
}

describe('ErrorBoundary', () => {
  let log: MockInstance<typeof console.error>;
  beforeEach(() => {
    log = vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => jsdom.reconfigure({ url: 'http://localhost:3000/' }));

  it('shows its children while nothing fails', () => {
    render(
      <ErrorBoundary>
        <p>city view</p>
      </ErrorBoundary>,
    );
    expect(screen.getByText('city view')).toBeTruthy();
    expect(screen.queryByText(HEADING)).toBeNull();
  });

  it('replaces the children with the failure screen and logs the error with the views being drawn', () => {
    const error = new Error('render failed');
    renderFailing(error);
    expect(screen.getByRole('heading', { name: HEADING })).toBeTruthy();
    expect(screen.getByText(ADVICE)).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();

    const own = log.mock.calls.filter((call) => call[0] === 'ErrorBoundary caught an error');
    expect(own).toHaveLength(1);
    expect(own[0]?.[1]).toBe(error);
    expect(own[0]?.[2]).toEqual(expect.stringContaining('Thrower'));
  });

  it.each([
    ['localhost', true],
    ['127.0.0.1', true],
    ['example.com', false],
    ['localhost.example.com', false],
    ['127.0.0.10', false],
  ])('on host %s shows the error detail: %s', (host, shown) => {
    jsdom.reconfigure({ url: `http://${host}/` });
    const { container } = renderFailing('quota exceeded');
    const detail = container.querySelector('pre');
    expect(detail?.textContent ?? null).toBe(shown ? 'quota exceeded' : null);
  });

  it('shows "Unknown error" when nothing was thrown', () => {
    const { container } = renderFailing(undefined);
    expect(container.querySelector('pre')?.textContent).toBe('Unknown error');
  });
});
