import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider, useToast, type ToastType } from '../../core/toast/ToastContext';
import ToastStack from './ToastStack';
import { TOAST_DURATION_MS, TOAST_EXIT_MS } from './ToastItem';

let addToast: (message: string, type: ToastType) => void = () => {};
function Grab() {
  addToast = useToast().addToast;
  return null;
}

function renderStack() {
  render(
    <ToastProvider>
      <Grab />
      <ToastStack />
    </ToastProvider>,
  );
}

const messages = () => screen.queryAllByRole('status').map((toast) => toast.textContent);

describe('ToastStack', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('slides a toast out after 5 seconds and removes it when the slide ends', () => {
    renderStack();
    act(() => addToast('Saved', 'success'));
    const toast = screen.getByRole('status');
    expect(toast.className).toContain('animate-toast-in');

    act(() => vi.advanceTimersByTime(TOAST_DURATION_MS - 1));
    expect(toast.className).toContain('animate-toast-in');
    act(() => vi.advanceTimersByTime(1));
    expect(toast.className).toContain('animate-toast-out');
    act(() => vi.advanceTimersByTime(TOAST_EXIT_MS - 1));
    expect(messages()).toEqual(['Saved']);
    act(() => vi.advanceTimersByTime(1));
    expect(messages()).toEqual([]);
  });

  it('closes early from the close button, keeping the others', () => {
    renderStack();
    act(() => addToast('First', 'info'));
    act(() => vi.advanceTimersByTime(1000));
    act(() => addToast('Second', 'error'));
    expect(messages()).toEqual(['First', 'Second']);

    fireEvent.click(screen.getAllByRole('button', { name: 'Close' })[1]);
    act(() => vi.advanceTimersByTime(TOAST_EXIT_MS));
    expect(messages()).toEqual(['First']);

    // Each toast keeps its own clock: the first leaves 5.5 s after it was shown.
    act(() => vi.advanceTimersByTime(TOAST_DURATION_MS + TOAST_EXIT_MS - 1000 - TOAST_EXIT_MS));
    expect(messages()).toEqual(['First']);
    act(() => vi.advanceTimersByTime(TOAST_EXIT_MS));
    expect(messages()).toEqual([]);
  });

  it('stacks newest last, at the bottom centre on narrow windows and the top right on wide ones', () => {
    renderStack();
    act(() => {
      addToast('One', 'success');
      addToast('Two', 'info');
      addToast('Three', 'error');
    });
    expect(messages()).toEqual(['One', 'Two', 'Three']);
    const stack = screen.getByTestId('toast-stack').className.split(' ');
    expect(stack).toEqual(expect.arrayContaining(['bottom-4', 'items-center', 'sm:top-20', 'sm:right-4', 'sm:items-end']));
  });
});
