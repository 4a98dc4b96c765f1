import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import DoorKnockModal, { type KnockType } from './DoorKnockModal';

const idea = { title: 'Solar Bikes' };

function setup(type: KnockType = 'join') {
  const onKnock = vi.fn();
  const onClose = vi.fn();
  const view = (isOpen: boolean) => (
    <DoorKnockModal idea={idea} isOpen={isOpen} onClose={onClose} onKnock={onKnock} type={type} />
  );
  const { rerender } = render(view(true));
  return { onKnock, onClose, reopen: () => (rerender(view(false)), rerender(view(true))) };
}

const knockButton = () => screen.getByRole('button', { name: /Knock$/ }) as HTMLButtonElement;
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe('DoorKnockModal', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    [
      'join',
      'Knock on the Door',
      "Knock 3 times on Solar Bikes's door to join the team!",
      'Knock knock! Your request has been sent!',
    ],
    [
      'request',
      'Knock on the Door',
      "Knock 3 times on Solar Bikes's door to join the team!",
      'Knock knock! Your request has been sent!',
    ],
    [
      'collaborate',
      'Propose Collaboration',
      'Knock 3 times to send your collaboration proposal for "Solar Bikes"!',
      'Your collaboration proposal is being delivered!',
    ],
  ] as const)('type %s: three knocks open the door, complete once, then close', (type, heading, prompt, message) => {
    const { onKnock, onClose } = setup(type);
    expect(screen.getByText(heading)).toBeTruthy();
    expect(screen.getByText(prompt)).toBeTruthy();
    expect(screen.queryByText(/^Knocks:/)).toBeNull();

    fireEvent.click(knockButton());
    expect(screen.getByText('Knocks: 1/3')).toBeTruthy();
    expect(knockButton().disabled).toBe(true);
    expect(screen.getByTestId('knock-effect')).toBeTruthy();
    // A knock while the first still animates counts nothing.
    fireEvent.click(knockButton());
    expect(screen.getByText('Knocks: 1/3')).toBeTruthy();

    advance(400);
    expect(knockButton().disabled).toBe(false);
    fireEvent.click(knockButton());
    advance(400);
    fireEvent.click(knockButton());
    expect(screen.getByText('Knocks: 3/3')).toBeTruthy();
    advance(400);
    // The third knock has counted: a fourth is ignored.
    fireEvent.click(knockButton());
    expect(screen.getByText('Knocks: 3/3')).toBeTruthy();

    advance(299);
    expect(screen.queryByText(message)).toBeNull();
    advance(1);
    expect(screen.getByText(message)).toBeTruthy();
    expect(screen.queryByText(heading)).toBeNull();
    expect(screen.getByTestId('door').style.transform).toBe('translateX(-60px)');

    advance(499);
    expect(onKnock).not.toHaveBeenCalled();
    advance(1);
    expect(onKnock).toHaveBeenCalledTimes(1);

    advance(1499);
    expect(onClose).not.toHaveBeenCalled();
    advance(1);
    expect(onClose).toHaveBeenCalledTimes(1);
    advance(5000);
    expect(onKnock).toHaveBeenCalledTimes(1);
  });

  it('starts again at zero knocks after closing and reopening, and a cancelled dialog never completes', () => {
    const { onKnock, reopen } = setup();
    fireEvent.click(knockButton());
    advance(400);
    fireEvent.click(knockButton());
    advance(400);
    fireEvent.click(knockButton());
    reopen();
    expect(screen.queryByText(/^Knocks:/)).toBeNull();
    expect(knockButton().disabled).toBe(false);
    advance(5000);
    expect(onKnock).not.toHaveBeenCalled();
  });

  it('closes on Cancel and on the backdrop, not on clicks inside', () => {
    const { onClose } = setup();
    fireEvent.click(screen.getByText('Knock on the Door'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('modal-backdrop'));
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
