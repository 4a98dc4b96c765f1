import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { reportError } from '../../../core/errorReporting';
import { findIdeasByIcId, findPendingProposalBetween } from '../../../core/services/firestoreService';
import type { CollaborationProposal } from '../../../core/types/collaborationProposal';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { IdeaProgressStage } from '../../../core/vocabulary';
import { CollaborationModal } from './CollaborationModal';
import { formatCountdown, secondsUntilFollowUp } from './usePendingProposal';

vi.mock('../../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../../../core/services/firestoreService', () => ({ findIdeasByIcId: vi.fn(), findPendingProposalBetween: vi.fn() }));

const NOW = Date.parse('2026-03-01T12:00:00Z');
const me: UserProfile = { id: 'me', displayName: 'Me', email: 'me@x.io' };
const target: Pick<Idea, 'id' | 'title' | 'progressStage' | 'skillsRequired'> = {
  id: 'target',
  title: 'Ocean Cleanup',
  progressStage: IdeaProgressStage.Research,
};
const mine = (id: string, fields: Partial<Idea> = {}): Idea =>
  ({ id, title: `Idea ${id}`, status: 'active', progressStage: IdeaProgressStage.Prototyping, skillsRequired: ['React', 'Design'], ...fields }) as Idea;
const proposal = (minutesAgo: number): CollaborationProposal => ({
  id: 'p1',
  fromIdeaId: 'a',
  toIdeaId: 'target',
  proposingIcId: 'me',
  message: 'Hi',
  status: 'pending',
  timestamp: new Date(NOW - minutesAgo * 60_000).toISOString(),
});

const onSendProposal = vi.fn();
const onSendFollowUp = vi.fn();

/** Lets the mocked lookups answer. */
const settle = () =>
  act(async () => {
    for (let turn = 0; turn < 5; turn += 1) await Promise.resolve();
  });

async function open() {
  const view = render(
    <CollaborationModal
      isOpen
      onClose={vi.fn()}
      currentUser={me}
      targetIdea={target}
      onSendProposal={onSendProposal}
      onSendFollowUp={onSendFollowUp}
    />,
  );
  expect(view.baseElement.textContent).toContain('Loading your ideas...');
  await settle();
}

const action = (name: string | RegExp) => screen.getByRole<HTMLButtonElement>('button', { name });
const typeMessage = (text: string) =>
  fireEvent.change(screen.getByPlaceholderText('Explain why this collaboration would be beneficial...'), { target: { value: text } });

describe('CollaborationModal', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] });
    vi.mocked(findIdeasByIcId).mockResolvedValue([mine('a'), mine('b', { skillsRequired: undefined }), mine('old', { status: 'archived' })]);
    vi.mocked(findPendingProposalBetween).mockResolvedValue(null);
    onSendProposal.mockResolvedValue(undefined);
    onSendFollowUp.mockResolvedValue(undefined);
  });
  afterEach(() => vi.useRealTimers());

  it('formats the wait and rounds it up to whole seconds', () => {
    expect(formatCountdown(3599)).toBe('59:59');
    expect(formatCountdown(60)).toBe('1:00');
    expect(secondsUntilFollowUp(new Date(NOW - 1).toISOString(), NOW)).toBe(3600);
    expect(secondsUntilFollowUp(new Date(NOW - 3_600_000).toISOString(), NOW)).toBe(0);
    expect(secondsUntilFollowUp('not a time', NOW)).toBe(0);
  });

  it('offers only the viewer’s active ideas other than the target, and shows both sides', async () => {
    vi.mocked(findIdeasByIcId).mockResolvedValue([mine('a'), mine('target'), mine('b', { skillsRequired: undefined }), mine('old', { status: 'archived' })]);
    await open();
    expect(findIdeasByIcId).toHaveBeenCalledWith('me');
    const choice = screen.getByRole<HTMLSelectElement>('combobox', { name: 'Collaborate with my idea:' });
    expect(within(choice).getAllByRole('option').map((option) => option.textContent)).toEqual(['Idea a', 'Idea b']);
    expect(choice.value).toBe('a');
    expect(screen.getByText(/write a proposal to collaborate with "Ocean Cleanup"\./)).toBeTruthy();
    const yours = screen.getByRole('region', { name: 'Your Idea' });
    expect(yours.textContent).toContain(`Stage: ${IdeaProgressStage.Prototyping}`);
    expect(within(yours).getByText('React')).toBeTruthy();
    const theirs = screen.getByRole('region', { name: 'Their Idea' });
    expect(theirs.textContent).toContain(`Stage: ${IdeaProgressStage.Research}`);
    expect(within(theirs).getByText('None listed')).toBeTruthy();
  });

  it('cannot send without an active idea', async () => {
    vi.mocked(findIdeasByIcId).mockResolvedValue([mine('old', { status: 'archived' })]);
    await open();
    expect(screen.getByText('No active ideas to propose from.')).toBeTruthy();
    expect(screen.getByText('You need to have at least one active idea to propose a collaboration.')).toBeTruthy();
    expect(action('Send Proposal').disabled).toBe(true);
    expect(findPendingProposalBetween).not.toHaveBeenCalled();
  });

  it('sends a new proposal from the chosen idea and clears the message', async () => {
    let finish: () => void = () => undefined;
    onSendProposal.mockImplementation(() => new Promise<void>((resolve) => (finish = resolve)));
    await open();
    expect(action('Send Proposal').disabled).toBe(true);
    typeMessage('   ');
    expect(action('Send Proposal').disabled).toBe(true);
    typeMessage('Let us share a pipeline');
    fireEvent.click(action('Send Proposal'));
    expect(onSendProposal).toHaveBeenCalledWith('a', 'Let us share a pipeline');
    expect(action('Sending...').disabled).toBe(true);
    expect(action('Cancel').disabled).toBe(true);
    finish();
    await settle();
    expect(action('Send Proposal')).toBeTruthy();
    expect(screen.getByPlaceholderText<HTMLTextAreaElement>('Explain why this collaboration would be beneficial...').value).toBe('');
  });

  it('counts down the hour after a proposal, then offers a follow-up', async () => {
    vi.mocked(findPendingProposalBetween).mockResolvedValue(proposal(59));
    await open();
    expect(findPendingProposalBetween).toHaveBeenCalledWith('a', 'target');
    expect(action('Sent (Follow-up in 1:00)').disabled).toBe(true);
    act(() => vi.advanceTimersByTime(59_000));
    expect(action('Sent (Follow-up in 0:01)')).toBeTruthy();
    act(() => vi.advanceTimersByTime(1_000));
    typeMessage('Any thoughts?');
    fireEvent.click(action('Send Follow-up'));
    expect(onSendFollowUp).toHaveBeenCalledWith('p1', 'Any thoughts?');
    expect(onSendProposal).not.toHaveBeenCalled();
  });

  it('shows 59:59 for a proposal sent a second ago', async () => {
    vi.mocked(findPendingProposalBetween).mockResolvedValue(proposal(1 / 60));
    await open();
    expect(action('Sent (Follow-up in 59:59)')).toBeTruthy();
  });

  it('looks again when another idea is chosen', async () => {
    vi.mocked(findPendingProposalBetween).mockImplementation((from) => Promise.resolve(from === 'a' ? proposal(10) : null));
    await open();
    expect(action(/^Sent \(Follow-up in 50:00\)$/)).toBeTruthy();
    fireEvent.change(screen.getByRole('combobox', { name: 'Collaborate with my idea:' }), { target: { value: 'b' } });
    await settle();
    expect(findPendingProposalBetween).toHaveBeenLastCalledWith('b', 'target');
    expect(action('Send Proposal')).toBeTruthy();
    // The countdown of the first idea no longer runs.
    act(() => vi.advanceTimersByTime(3_600_000));
    expect(screen.queryByRole('button', { name: 'Send Follow-up' })).toBeNull();
  });

  it('falls back to a new proposal when the lookup fails', async () => {
    vi.mocked(findPendingProposalBetween).mockRejectedValue(new Error('offline'));
    await open();
    expect(action('Send Proposal')).toBeTruthy();
    expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ component: 'CollaborationModal' }));
  });

  it('reports a failed idea load and shows the empty-list text', async () => {
    vi.mocked(findIdeasByIcId).mockRejectedValue(new Error('offline'));
    await open();
    expect(screen.getByText('No active ideas to propose from.')).toBeTruthy();
    expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ component: 'CollaborationModal', function: 'findIdeasByIcId' }));
  });
});
