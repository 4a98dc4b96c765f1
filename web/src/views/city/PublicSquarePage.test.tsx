import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import { reportError } from '../../core/errorReporting';
import { voteOnIdea } from '../../core/services/firestoreService';
import { updateProposalStatus } from '../../core/services/notificationService';
import { useToast } from '../../core/toast/ToastContext';
import type { CollaborationProposal } from '../../core/types/collaborationProposal';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { IdeaProgressStage } from '../../core/vocabulary';
import { useIdeaData, type IdeaData } from '../ideas/detail/useIdeaData';
import PublicSquarePage from './PublicSquarePage';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../ideas/detail/useIdeaData', () => ({ useIdeaData: vi.fn() }));
vi.mock('./square/useViewerProposals', () => ({ useViewerProposals: () => [] }));
vi.mock('../../core/services/firestoreService', () => ({
  voteOnIdea: vi.fn(),
  getIdea: vi.fn(async (id: string) => ({ id, title: `Idea ${id}` })),
}));
vi.mock('../../core/services/notificationService', () => ({
  updateProposalStatus: vi.fn(),
  proposeCollaboration: vi.fn(),
  followUpOnProposal: vi.fn(),
}));
vi.mock('../ideas/detail/CommentsSection', () => ({ CommentsSection: () => <p>comments here</p> }));
vi.mock('../shared/collaboration/CollaborationModal', () => ({
  CollaborationModal: ({ isOpen }: { isOpen: boolean }) => (isOpen ? <p>collaboration dialog</p> : null),
}));

const addToast = vi.fn();
const me: UserProfile = { id: 'me', displayName: 'Me', email: '' };
const idea: Idea = {
  id: 'i1',
  title: 'Solar Roofs',
  overview: 'Panels for everyone',
  icUserId: 'owner',
  status: 'active',
  progressStage: IdeaProgressStage.Prototyping,
  progressPercentage: 25,
  executorIds: [],
  likes: ['a'],
  dislikes: ['me'],
};

function loaded(live: Idea, extra: Partial<IdeaData> = {}): IdeaData {
  return {
    idea: live,
    icUser: { id: live.icUserId, displayName: 'Owner', email: '' },
    tasks: [],
    executors: [],
    teamMembers: [],
    incomingProposals: [],
    outgoingProposals: [],
    requestedExecutors: [],
    resources: [],
    isLoading: false,
    error: null,
    ...extra,
  };
}

function show(viewer: UserProfile | null, data: IdeaData) {
  vi.mocked(useAuth).mockReturnValue({ currentUser: viewer } as ReturnType<typeof useAuth>);
  vi.mocked(useIdeaData).mockReturnValue(data);
  const view = () => (
    <MemoryRouter initialEntries={['/idea/i1/public-square']}>
      <Routes>
        <Route path="/idea/:ideaId/public-square" element={<PublicSquarePage />} />
        <Route path="/login" element={<p>login page</p>} />
      </Routes>
    </MemoryRouter>
  );
  const result = render(view());
  return {
    liveUpdate(next: Idea) {
      vi.mocked(useIdeaData).mockReturnValue(loaded(next));
      result.rerender(view());
    },
  };
}

const counts = () => [screen.getByRole('button', { name: 'Like' }).textContent, screen.getByRole('button', { name: 'Dislike' }).textContent];

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(useToast).mockReturnValue({ addToast } as unknown as ReturnType<typeof useToast>);
});

describe('voting on the square', () => {
  it('moves a dislike to a like at once and keeps it over a live record that has not caught up', async () => {
    let store!: () => void;
    vi.mocked(voteOnIdea).mockReturnValue(new Promise<void>((resolve) => (store = resolve)));
    const page = show(me, loaded(idea));
    expect(counts()).toEqual(['👍1', '👎1']);
    fireEvent.click(screen.getByRole('button', { name: 'Like' }));
    expect(counts()).toEqual(['👍2', '👎0']);
    expect(voteOnIdea).toHaveBeenCalledWith('i1', 'me', 'like');

    page.liveUpdate({ ...idea, likes: ['a', 'b'], dislikes: ['me'] }); // someone else's like, not ours yet
    expect(counts()).toEqual(['👍2', '👎0']);
    page.liveUpdate({ ...idea, likes: ['me', 'a'], dislikes: [] }); // the store caught up
    expect(counts()).toEqual(['👍2', '👎0']);
    page.liveUpdate({ ...idea, likes: ['me', 'a', 'b'], dislikes: [] }); // later records show as they are
    expect(counts()).toEqual(['👍3', '👎0']);
    await act(async () => store());
  });

  it('rolls a failed vote back, reports it and says so', async () => {
    vi.mocked(voteOnIdea).mockRejectedValue(new Error('offline'));
    show(me, loaded(idea));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Dislike' })));
    expect(counts()).toEqual(['👍1', '👎1']);
    expect(addToast).toHaveBeenCalledWith('Failed to record your vote.', 'error');
    expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ component: 'PublicSquarePage', function: 'handleVote' }));
  });

  it('ignores a second press within 500 ms of a finished vote', async () => {
    vi.useFakeTimers();
    try {
      vi.mocked(voteOnIdea).mockResolvedValue();
      show(me, loaded(idea));
      await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Like' })));
      await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Like' })));
      expect(voteOnIdea).toHaveBeenCalledTimes(1);
      await act(async () => vi.advanceTimersByTime(500));
      await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Like' })));
      expect(voteOnIdea).toHaveBeenCalledTimes(2);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('who may do what', () => {
  it.each([
    ['the owner', { ...me, id: 'owner' }, true, false, false],
    ['a signed-in member', me, true, true, false],
    ['an anonymous guest', { ...me, isAnonymous: true }, false, true, true],
    ['a signed-out visitor', null, false, false, true],
  ])('%s', (_, viewer, mayVote, proposes, hint) => {
    show(viewer, loaded(idea));
    expect((screen.getByRole('button', { name: 'Like' }) as HTMLButtonElement).disabled).toBe(!mayVote);
    expect(screen.queryByRole('button', { name: 'Propose Collaboration' }) !== null).toBe(proposes);
    expect(screen.queryByText(/to vote/) !== null).toBe(hint);
  });

  it('shows the score block only with a report, and the overview when the report has no summary', () => {
    show(null, loaded({ ...idea, aiReport: { totalScore: 33, summary: '' } as Idea['aiReport'] }));
    expect(screen.getByText('AI Score')).toBeTruthy();
    expect(screen.getByText('33')).toBeTruthy();
    expect(screen.getByText('Panels for everyone')).toBeTruthy();
  });
});

describe("the owner's incoming proposals", () => {
  const proposal: CollaborationProposal = {
    id: 'p1',
    fromIdeaId: 'i2',
    toIdeaId: 'i1',
    proposingIcId: 'other',
    message: 'Join forces?',
    status: 'pending',
    timestamp: '2026-01-01T00:00:00Z',
  };
  const owner = { ...me, id: 'owner' };

  it.each([
    ['Accept', 'accepted'],
    ['Decline', 'declined'],
  ])('%s answers, toasts and drops the card at once', async (button, status) => {
    vi.mocked(updateProposalStatus).mockResolvedValue();
    show(owner, loaded(idea, { incomingProposals: [proposal] }));
    const card = await screen.findByText('Idea i2');
    expect(card.closest('li')?.textContent).toContain('"Join forces?"');
    await act(async () => fireEvent.click(within(card.closest('li') as HTMLElement).getByRole('button', { name: button })));
    expect(updateProposalStatus).toHaveBeenCalledWith('p1', status, 'owner');
    expect(addToast).toHaveBeenCalledWith(`Proposal ${status}.`, 'info');
    await waitFor(() => expect(screen.queryByText('Idea i2')).toBeNull());
  });

  it('keeps the card and says so when the answer fails', async () => {
    vi.mocked(updateProposalStatus).mockRejectedValue(new Error('already answered'));
    show(owner, loaded(idea, { incomingProposals: [proposal] }));
    const card = await screen.findByText('Idea i2');
    await act(async () => fireEvent.click(within(card.closest('li') as HTMLElement).getByRole('button', { name: 'Accept' })));
    expect(addToast).toHaveBeenCalledWith('Failed to respond to proposal.', 'error');
    expect(screen.getByText('Idea i2')).toBeTruthy();
  });
});
