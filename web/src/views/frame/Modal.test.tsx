import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ConfirmModal } from './ConfirmModal';
import { Modal, MODAL_FOCUS_DELAY_MS } from './Modal';

function Harness({ onClose }: { onClose?: () => void }) {
  const [open, setOpen] = useState(false);
  const close = () => {
    onClose?.();
    setOpen(false);
  };
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      <Modal isOpen={open} onClose={close}>
        <p>Body text</p>
        <button type="button">First</button>
        <input type="text" aria-label="Middle" />
        <button type="button">Last</button>
      </Modal>
    </>
  );
}

function openModal() {
  const opener = screen.getByRole('button', { name: 'Open' });
  opener.focus();
  fireEvent.click(opener);
  act(() => vi.advanceTimersByTime(MODAL_FOCUS_DELAY_MS));
  return opener;
}

describe('Modal', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('focuses the first control after 100 ms and wraps Tab at both ends', () => {
    render(<Harness />);
    const opener = screen.getByRole('button', { name: 'Open' });
    opener.focus();
    fireEvent.click(opener);
    act(() => vi.advanceTimersByTime(MODAL_FOCUS_DELAY_MS - 1));
    expect(document.activeElement).toBe(opener);
    act(() => vi.advanceTimersByTime(1));
    const first = screen.getByRole('button', { name: 'First' });
    const last = screen.getByRole('button', { name: 'Last' });
    expect(document.activeElement).toBe(first);

    fireEvent.keyDown(document, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(last);
    fireEvent.keyDown(document, { key: 'Tab' });
    expect(document.activeElement).toBe(first);
  });

  it('leaves a field chosen within the first 100 ms focused, so early typing goes where it was aimed', () => {
    render(<Harness />);
    fireEvent.click(screen.getByRole('button', { name: 'Open' }));
    const middle = screen.getByLabelText('Middle');
    middle.focus();
    act(() => vi.advanceTimersByTime(MODAL_FOCUS_DELAY_MS));
    expect(document.activeElement).toBe(middle);
  });

  it('counts e-mail and password fields among the controls', () => {
    render(
      <Modal isOpen onClose={() => {}}>
        <input type="email" aria-label="Email" />
        <input type="password" aria-label="Password" />
        <input type="hidden" name="token" />
      </Modal>,
    );
    act(() => vi.advanceTimersByTime(MODAL_FOCUS_DELAY_MS));
    const email = screen.getByLabelText('Email');
    expect(document.activeElement).toBe(email);
    fireEvent.keyDown(document, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(screen.getByLabelText('Password'));
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(document, { key: 'Escape' })],
    ['a backdrop click', () => fireEvent.click(screen.getByTestId('modal-backdrop'))],
  ])('closes on %s, restoring scrolling and focus', (_name, close) => {
    const onClose = vi.fn();
    document.body.style.overflow = 'auto';
    render(<Harness onClose={onClose} />);
    const opener = openModal();
    expect(document.body.style.overflow).toBe('hidden');

    close();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.body.style.overflow).toBe('auto');
    expect(document.activeElement).toBe(opener);
  });

  it('stays open on clicks inside the dialog', () => {
    const onClose = vi.fn();
    render(<Harness onClose={onClose} />);
    openModal();
    fireEvent.click(screen.getByText('Body text'));
    fireEvent.click(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe('ConfirmModal', () => {
  it('shows the defaults and calls its actions', () => {
    const onClose = vi.fn();
    const onConfirm = vi.fn();
    render(<ConfirmModal isOpen onClose={onClose} onConfirm={onConfirm} title="Delete idea?" message="This cannot be undone." />);
    expect(screen.getByRole('heading', { name: 'Delete idea?' })).toBeTruthy();
    expect(screen.getByText('This cannot be undone.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('uses custom texts and colour, and disables both buttons while the action runs', () => {
    const { rerender } = render(
      <ConfirmModal isOpen onClose={() => {}} onConfirm={() => {}} title="Leave?" message="m" confirmText="Leave" cancelText="Stay" confirmColor="red" />,
    );
    expect(screen.getByRole('button', { name: 'Leave' }).className).toContain('bg-red-600');
    rerender(
      <ConfirmModal isOpen onClose={() => {}} onConfirm={() => {}} title="Leave?" message="m" confirmText="Leave" cancelText="Stay" isActionLoading />,
    );
    const processing = screen.getByRole('button', { name: 'Processing...' }) as HTMLButtonElement;
    const stay = screen.getByRole('button', { name: 'Stay' }) as HTMLButtonElement;
    expect(processing.disabled && stay.disabled).toBe(true);
    expect(processing.className).toContain('bg-cyan-600');
  });
});
