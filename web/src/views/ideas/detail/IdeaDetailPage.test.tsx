import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../../core/auth/AuthContext';
import { reportError } from '../../../core/errorReporting';
import { getIdea, leaveIdea, voteOnIdea } from '../../../core/services/firestoreService';
import { getUser, getUsersByIds } from '../../../core/services/userProfiles';
import { onSnapshot } from '../../../core/store';
import { useToast } from '../../../core/toast/ToastContext';
import type { AIReport } from '../../../core/types/aiReport';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { IdeaProgressStage } from '../../../core/vocabulary';
import { IdeaDetailPage } from './IdeaDetailPage';

vi.mock('../../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../../core/auth/authClient', () => ({ authClient: { currentUser: null } }));
vi.mock('../../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../../../core/services/userProfiles', () => ({ getUser: vi.fn(), getUsersByIds: vi.fn() }));
vi.mock('../../../core/services/notificationService', () => ({
  findPendingProposalsForIdea: vi.fn(async () => []),
  findProposalsFromIdea: vi.fn(async () => []),
}));
vi.mock('../../../core/services/firestoreService', () => ({
  getIdea: vi.fn(async (id: string) => (id === 'gone' ? null : { id, title: `Linked ${id}` })),
  voteOnIdea: vi.fn(),
  leaveIdea: vi.fn(),
  updateIdea: vi.fn(),
  updateIdeaStatus: vi.fn(),
  updateIdeaProgressStage: vi.fn(),
  deleteIdea: vi.fn(),
  reportIdea: vi.fn(),
  acceptInvitation: vi.fn(),
  declineInvitation: vi.fn(),
  proposeCollaboration: vi.fn(),
  followUpOnProposal: vi.fn(),
}));
vi.mock('./CommentsSection', () => ({ CommentsSection: () => <p>comments here</p> }));
vi.mock('./settings/IdeaSettingsOverlay', () => ({ IdeaSettingsOverlay: () => <p>settings overlay</p> }));
vi.mock('../../shared/collaboration/CollaborationModal', () => ({
  CollaborationModal: ({ isOpen }: { isOpen: boolean }) => (isOpen ? <p>collaboration dialog</p> : null),
}));
vi.mock('../../city/DoorKnockModal', () => ({
  DoorKnockModal: ({ isOpen, onKnock, type }: { isOpen: boolean; onKnock: () => void; type: string }) =>
    isOpen ? <button onClick={onKnock}>{`Knock (${type})`}</button> : null,
}));
vi.mock('./roomPreloads', () => ({ useRoomPreloading: vi.fn(), preloadRoom: vi.fn() }));

type Listener = { next: (snapshot: unknown) => void; error: (error: unknown) => void };
let ideaListener: Listener | null = null;

vi.mock('../../../core/store', () => ({
  db: {},
  doc: vi.fn((_db: unknown, ...path: string[]) => ({ kind: 'doc', path: path.join('/') })),
  collection: vi.fn((_db: unknown, ...path: string[]) => ({ kind: 'collection', path: path.join('/') })),
  query: vi.fn((ref: { path: string }) => ({ kind: 'query', path: ref.path })),
  where: vi.fn(() => ({})),
  orderBy: vi.fn(() => ({})),
  onSnapshot: vi.fn(),
}));

const addToast = vi.fn();
const person = (id: string): UserProfile => ({ id, displayName: `Person ${id}`, email: '', avatarUrl: `/api/?name=${id}` });

const onboardedExecutor: UserProfile = { ...person('walker'), role: 'executor', hasCompletedExecutorOnboarding: true };

const baseIdea: Idea = {
  id: 'i1',
  title: 'Solar Roofs',
  overview: 'Panels for everyone',
  icUserId: 'owner',
  status: 'active',
  visibility: 'public',
  joinability: 'open',
  progressStage: IdeaProgressStage.Prototyping,
  progressPercentage: 25,
  executorIds: ['owner', 'e1'],
  likes: [],
  dislikes: ['me'],
  aiReport: { totalScore: 47, summary: 'A bright idea' } as AIReport,
};

function emit(idea: Idea | null) {
  act(() => {
    ideaListener?.next(
      idea === null ? { exists: () => false } : { exists: () => true, id: idea.id, data: () => ({ ...idea, id: undefined }) },
    );
  });
}

function Where() {
  const location = useLocation();
  return <output data-testid="where">{`${location.pathname}${location.search}`}</output>;
}

function open(user: UserProfile | null, path = '/idea/i1') {
  vi.mocked(useAuth).mockReturnValue({ currentUser: user, loading: false } as ReturnType<typeof useAuth>);
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/idea/:ideaId" element={<IdeaDetailPage />} />
        <Route path="*" element={null} />
      </Routes>
      <Where />
    </MemoryRouter>,
  );
}

async function openWith(user: UserProfile | null, idea: Idea, path?: string) {
  open(user, path);
  emit(idea);
  await screen.findByRole('heading', { name: idea.title });
}

beforeEach(() => {
  ideaListener = null;
  vi.mocked(useToast).mockReturnValue({ addToast, toasts: [], removeToast: vi.fn() });
  vi.mocked(onSnapshot).mockImplementation(((target: { kind: string }, next: Listener['next'], error: Listener['error']) => {
    if (target.kind === 'doc') ideaListener = { next, error };
    else next({ docs: [] });
    return () => undefined;
  }) as unknown as typeof onSnapshot);
  vi.mocked(getUser).mockImplementation(async (id: string) => person(id));
  vi.mocked(getUsersByIds).mockImplementation(async (ids: readonly string[]) => ids.map(person));
  window.scrollTo = vi.fn();
});

afterEach(() => {
  vi.clearAllMocks();
  vi.restoreAllMocks();
});

describe('IdeaDetailPage loading and errors', () => {
  it('shows the skeleton, then "Idea not found." for a missing or unreadable idea', async () => {
    open(null);
    expect(screen.getByRole('status', { name: 'Loading idea' })).toBeTruthy();
    emit(null);
    expect(await screen.findByRole('heading', { name: 'Idea not found.' })).toBeTruthy();
    expect(screen.getByRole('link', { name: 'Return to Dashboard' }).getAttribute('href')).toBe('/');
  });

  it('shows the loader error when the idea cannot be followed (a private idea for an outsider)', async () => {
    open(person('stranger'));
    act(() => ideaListener?.error(Object.assign(new Error('denied'), { code: 'permission-denied' })));
    expect(await screen.findByRole('heading', { name: 'Failed to load idea details.' })).toBeTruthy();
    expect(reportError).toHaveBeenCalledWith(expect.anything(), expect.objectContaining({ component: 'useIdeaData', function: 'onSnapshot(idea)' }));
  });

  it('still reads the team when a newer record arrives while the first read is under way', async () => {
    let release: () => void = () => undefined;
    vi.mocked(getUser).mockImplementationOnce(
      (id: string) => new Promise((resolve) => (release = () => resolve(person(id)))),
    );
    open(null);
    emit(baseIdea);
    emit({ ...baseIdea, likes: ['someone'] });
    await act(async () => release());
    expect(await screen.findByRole('heading', { name: 'Solar Roofs' })).toBeTruthy();
    expect(screen.getByText('Person owner')).toBeTruthy();
  });

  it('still shows an idea whose owner account was deleted, naming the owner a former member', async () => {
    vi.mocked(getUser).mockResolvedValue(null);
    open(person('stranger'));
    emit(baseIdea);
    expect(await screen.findByRole('heading', { name: 'Solar Roofs' })).toBeTruthy();
    expect(screen.getAllByText('Former member').length).toBeGreaterThan(0);
  });

  it('shows the team error when the profiles cannot be read', async () => {
    vi.mocked(getUsersByIds).mockRejectedValue(new Error('offline'));
    open(person('owner'));
    emit(baseIdea);
    expect(await screen.findByRole('heading', { name: 'Failed to load team member details.' })).toBeTruthy();
  });
});

describe('IdeaDetailPage subscriptions', () => {
  const followed = () =>
    vi
      .mocked(onSnapshot)
      .mock.calls.map(([target]) => (target as unknown as { kind: string; path: string }))
      .filter((target) => target.kind === 'query')
      .map((target) => target.path)
      .sort();

  // Asking for what the read rules refuse would only log permission errors.
  it.each([
    ['a signed-out visitor', null, baseIdea, []],
    ['a stranger', person('stranger'), baseIdea, []],
    ['a stranger while the resource library is open', person('stranger'), { ...baseIdea, researchLabVisibility: { isPublic: false, analysis: false, executionPreparation: false, resourceLibrary: true } }, ['ideas/i1/resources']],
    ['an executor', person('e1'), baseIdea, ['ideas/i1/resources', 'tasks']],
  ] as const)('follows only the team records %s may read', async (_name, viewer, idea, expected) => {
    // A page of the previous test may still have subscribed before it was unmounted.
    vi.mocked(onSnapshot).mockClear();
    await openWith(viewer, idea);
    // The subscriptions open in effects after the render that shows the idea.
    await act(async () => undefined);
    expect(followed()).toEqual(expected);
  });
});

describe('IdeaDetailPage sections', () => {
  it('gives a signed-out visitor the public face only', async () => {
    await openWith(null, { ...baseIdea, isConfidential: true, collaboratingIdeaIds: ['x'] });
    expect((screen.getByRole('combobox') as HTMLSelectElement).disabled).toBe(true);
    expect(screen.getByText('This idea is confidential.')).toBeTruthy();
    expect(screen.getByRole('link', { name: 'log in' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Public Square' })).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Like' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText('AI Score')).toBeTruthy();
    expect(screen.getByText('/60')).toBeTruthy();
    expect(screen.getByText('A bright idea')).toBeTruthy();
    expect(screen.getByText('comments here')).toBeTruthy();
    expect(screen.queryByText('Want to Collaborate?')).toBeNull();
    expect(await screen.findByText('Linked x')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Report Idea' })).toBeNull();
    expect(screen.queryByText('Team Settings')).toBeNull();
  });

  it('shows "Early Stage" instead of the score while the team is forming', async () => {
    await openWith(null, { ...baseIdea, progressStage: IdeaProgressStage.TeamBuilding });
    expect(screen.getByText('Early Stage')).toBeTruthy();
    expect(screen.getByText('Potential depends on execution')).toBeTruthy();
    expect(screen.queryByText('/60')).toBeNull();
  });

  it.each([
    ['knock', '🚪 Knock to Request'],
    ['invite-only', '🚪 Knock to Request'],
    ['open', '🏢 Enter Building'],
  ] as const)("offers an onboarded executor the card's way into a %s idea", async (joinability, button) => {
    await openWith(onboardedExecutor, { ...baseIdea, joinability });
    expect(within(screen.getByRole('region', { name: 'Join the Team' })).getByRole('button', { name: button })).toBeTruthy();
  });

  it('knocks with the join wording before a join request', async () => {
    vi.mocked(getIdea).mockResolvedValueOnce({ ...baseIdea, joinability: 'knock' });
    await openWith(onboardedExecutor, { ...baseIdea, joinability: 'knock' });
    fireEvent.click(screen.getByRole('button', { name: '🚪 Knock to Request' }));
    expect(await screen.findByRole('button', { name: 'Knock (request)' })).toBeTruthy();
  });

  it('offers no way in to the team, a guest or an invited user', async () => {
    for (const viewer of [person('e1'), { ...person('anon'), isAnonymous: true }, person('invited')]) {
      await openWith(viewer, { ...baseIdea, invitedUserIds: ['invited'] });
      expect(screen.queryByRole('region', { name: 'Join the Team' })).toBeNull();
      cleanup();
    }
  });

  it('offers a stranger the collaboration knock, which leads to the collaboration dialog, and the report link', async () => {
    await openWith(person('stranger'), { ...baseIdea, collaboratingIdeaIds: ['x', 'gone'] });
    fireEvent.click(screen.getByRole('button', { name: 'Knock to Collaborate' }));
    fireEvent.click(screen.getByRole('button', { name: 'Knock (collaborate)' }));
    expect(screen.getByText('collaboration dialog')).toBeTruthy();
    expect(await screen.findByText('Linked x')).toBeTruthy();
    expect(screen.queryByText('Linked gone')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Report Idea' }));
    expect(screen.getByText('Report this idea as spam or inappropriate?')).toBeTruthy();
  });

  it('shows an invited user the invitation instead of the public section', async () => {
    await openWith(person('guestlist'), { ...baseIdea, invitedUserIds: ['guestlist'] });
    expect(screen.getByText("You're Invited!")).toBeTruthy();
    expect(screen.getByText('Person owner has invited you to join this idea.')).toBeTruthy();
    expect(screen.queryByRole('heading', { name: 'Public Square' })).toBeNull();
  });

  it('shows the team 4 avatars and "+2" for 6 members, the building and the conversations button', async () => {
    await openWith(person('e1'), { ...baseIdea, executorIds: ['owner', 'e1', 'e2', 'e3', 'e4', 'e5'] });
    const team = await screen.findByLabelText('Team members');
    await waitFor(() => expect(within(team).getAllByRole('link')).toHaveLength(4));
    expect(within(team).getByText('+2').getAttribute('title')).toBe('+2 more');
    expect(screen.queryByRole('heading', { name: 'Public Square' })).toBeNull();
    expect(screen.getByText('Unlocks at MVP Development stage')).toBeTruthy();
    expect(screen.queryByRole('link', { name: /Monetization Hub/ })).toBeNull();
    expect(screen.getByRole('link', { name: /Team Workshop/ }).getAttribute('href')).toBe('/idea/i1/workshop');
    expect(screen.queryByRole('link', { name: /Vision Studio/ })).toBeNull();
    expect(screen.getByRole('link', { name: /Conversations/ }).getAttribute('href')).toBe('/idea/i1/workshop?tab=discussion');
    expect(screen.getByRole('button', { name: 'Leave Idea' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Archive Idea' })).toBeNull();
  });

  it('opens the Monetization Hub at MVP for the Idea Contributor', async () => {
    await openWith(person('owner'), { ...baseIdea, progressStage: IdeaProgressStage.MVP });
    expect(screen.getByRole('link', { name: /Monetization Hub/ }).getAttribute('href')).toBe('/idea/i1/monetization');
    expect(screen.getByRole('link', { name: /Vision Studio/ })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Archive Idea' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Leave Idea' })).toBeNull();
  });

  it('asks the Idea Contributor to review waiting join requests', async () => {
    await openWith(person('owner'), { ...baseIdea, joinability: 'knock', requestedExecutorIds: ['r1'] });
    fireEvent.click(screen.getByRole('button', { name: 'Review Requests →' }));
    expect(screen.getByText('settings overlay')).toBeTruthy();
  });
});

describe('IdeaDetailPage votes', () => {
  it('turns a dislike into a like at once and casts one vote for a double click', async () => {
    let finish: () => void = () => undefined;
    vi.mocked(voteOnIdea).mockImplementation(() => new Promise<void>((resolve) => (finish = resolve)));
    await openWith(person('me'), baseIdea);
    const like = screen.getByRole('button', { name: 'Like' });
    fireEvent.click(like);
    fireEvent.click(like);
    expect(like.getAttribute('aria-pressed')).toBe('true');
    expect(like.textContent).toContain('1');
    expect(screen.getByRole('button', { name: 'Dislike' }).textContent).toContain('0');
    expect(voteOnIdea).toHaveBeenCalledTimes(1);
    expect(voteOnIdea).toHaveBeenCalledWith('i1', 'me', 'like');
    await act(async () => finish());
  });

  it('puts the previous votes back when the vote fails', async () => {
    vi.mocked(voteOnIdea).mockRejectedValue(new Error('offline'));
    await openWith(person('me'), baseIdea);
    fireEvent.click(screen.getByRole('button', { name: 'Like' }));
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Failed to record your vote.', 'error'));
    expect(screen.getByRole('button', { name: 'Dislike' }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByRole('button', { name: 'Like' }).textContent).toContain('0');
  });
});

describe('IdeaDetailPage leaving', () => {
  it('refuses a retry within 24 hours after a failed leave, rounding the hours up', async () => {
    const start = Date.UTC(2026, 0, 1);
    const clock = vi.spyOn(Date, 'now').mockReturnValue(start);
    vi.mocked(leaveIdea).mockRejectedValue(new Error('Only team members can leave.'));
    await openWith(person('e1'), baseIdea);

    fireEvent.click(screen.getByRole('button', { name: 'Leave Idea' }));
    fireEvent.click(screen.getByRole('button', { name: 'Yes, Leave Idea' }));
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Only team members can leave.', 'error'));
    expect(screen.queryByRole('button', { name: 'Yes, Leave Idea' })).toBeNull();

    clock.mockReturnValue(start + 59 * 60 * 1000);
    fireEvent.click(screen.getByRole('button', { name: 'Leave Idea' }));
    fireEvent.click(screen.getByRole('button', { name: 'Yes, Leave Idea' }));
    expect(addToast).toHaveBeenLastCalledWith('Please wait 24 more hour(s) before leaving again.', 'error');
    expect(leaveIdea).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId('where').textContent).toBe('/idea/i1');
  });

  it('leaves and goes home on success', async () => {
    vi.mocked(leaveIdea).mockResolvedValue(undefined);
    await openWith(person('e1'), baseIdea);
    fireEvent.click(screen.getByRole('button', { name: 'Leave Idea' }));
    fireEvent.click(screen.getByRole('button', { name: 'Yes, Leave Idea' }));
    await waitFor(() => expect(screen.getByTestId('where').textContent).toBe('/'));
    expect(addToast).toHaveBeenCalledWith('You have left the idea.', 'success');
  });
});

describe('IdeaDetailPage address parameters', () => {
  it('shows the welcome banner and drops the parameter from the address', async () => {
    await openWith(person('owner'), baseIdea, '/idea/i1?welcome=true&tour=true');
    expect(screen.getByText('Your idea now exists in Quillmere')).toBeTruthy();
    expect(screen.getByRole('link', { name: '💡 Vision Studio — shape it' })).toBeTruthy();
    await waitFor(() => expect(screen.getByTestId('where').textContent).toBe('/idea/i1'));
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByText('Your idea now exists in Quillmere')).toBeNull();
  });

  it('shows "Welcome Aboard!" after onboarding until "Got it!"', async () => {
    await openWith(person('e1'), baseIdea, '/idea/i1?onboarded=true');
    expect(screen.getByText('Welcome Aboard!')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Got it!' }));
    expect(screen.queryByText('Welcome Aboard!')).toBeNull();
  });
});

describe('IdeaDetailPage task dialog', () => {
  const deliverTask = () =>
    vi.mocked(onSnapshot).mockImplementation(((target: { kind: string; path: string }, next: Listener['next'], error: Listener['error']) => {
      if (target.kind === 'doc') ideaListener = { next, error };
      else if (target.path === 'tasks') {
        next({ docs: [{ id: 't1', data: () => ({ ideaId: 'i1', description: 'Paint the sign', status: 'todo', priority: 'High', assigneeIds: [] }) }] });
      } else next({ docs: [] });
      return () => undefined;
    }) as unknown as typeof onSnapshot);

  it('opens the task named in the address for the team and drops the parameter on close', async () => {
    deliverTask();
    await openWith(person('e1'), baseIdea, '/idea/i1?task=t1');
    expect(await screen.findByRole('heading', { name: 'Task Details' })).toBeTruthy();
    expect((screen.getByLabelText('Title') as HTMLTextAreaElement).value).toBe('Paint the sign');
    expect(screen.getByRole('button', { name: 'Take Task' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    await waitFor(() => expect(screen.getByTestId('where').textContent).toBe('/idea/i1'));
    expect(screen.queryByRole('heading', { name: 'Task Details' })).toBeNull();
  });

  it('shows no dialog to an outsider, who cannot read the tasks', async () => {
    deliverTask();
    await openWith(person('stranger'), baseIdea, '/idea/i1?task=t1');
    await act(async () => undefined);
    expect(screen.queryByRole('heading', { name: 'Task Details' })).toBeNull();
  });
});
