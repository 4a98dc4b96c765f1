import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation, useNavigationType } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authClient } from '../../core/auth/authClient';
import { useAuth } from '../../core/auth/AuthContext';
import { findPublicIdeas, getIdea, joinIdea, requestToJoinIdea } from '../../core/services/firestoreService';
import { findPeople } from '../../core/services/userProfiles';
import type { QueryDocumentSnapshot } from '../../core/store';
import { onSnapshot } from '../../core/store';
import { useToast } from '../../core/toast/ToastContext';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { findPublicIdeas as readAtStartUp } from '../../core/services/ideaReads';
import DashboardPage from './DashboardPage';
import { dropFirstExplorePage, EARLY_PAGE_FRESH_MS, startFirstExplorePage } from './firstExplorePage';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/auth/authClient', () => ({ authClient: { currentUser: { uid: 'me' } } }));
vi.mock('../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../../core/services/firestoreService', () => ({
  findPublicIdeas: vi.fn(),
  getIdea: vi.fn(),
  joinIdea: vi.fn(),
  requestToJoinIdea: vi.fn(),
  updateIdeaStatus: vi.fn(),
  inviteToIdea: vi.fn(),
  findIdeasByIcId: vi.fn(),
}));
vi.mock('../../core/services/userProfiles', () => ({ findPeople: vi.fn() }));
// The start-up read of the first Explore page, apart from the dashboard's own reads.
vi.mock('../../core/services/ideaReads', () => ({ findPublicIdeas: vi.fn() }));
// The live lists stay silent here; their merging is covered by the pure tests.
vi.mock('../../core/store', () => ({
  MAX_IN_VALUES: 30,
  db: {},
  collection: vi.fn((_db: unknown, name: string) => ({ name })),
  query: vi.fn((ref: { name: string }, ...constraints: unknown[]) => ({ name: ref.name, constraints })),
  where: vi.fn((field: string, op: string, value: unknown) => ({ field, op, value })),
  orderBy: vi.fn(() => ({})),
  limit: vi.fn(() => ({})),
  onSnapshot: vi.fn(() => () => undefined),
}));
vi.mock('../city/DoorKnockModal', async () => {
  const { createElement } = await import('react');
  return {
    default: ({ onKnock, type }: { onKnock: () => void; type: string }) => createElement('button', { onClick: onKnock }, `Knock (${type})`),
  };
});

const me: UserProfile = { id: 'me', displayName: 'Me', email: 'me@x.io', role: 'executor', hasCompletedExecutorOnboarding: true };
const idea = (id: string, fields: Partial<Idea> = {}): Idea => ({
  id,
  title: `Idea ${id}`,
  overview: 'An overview',
  icUserId: 'owner',
  status: 'active',
  visibility: 'public',
  joinability: 'open',
  progressStage: 'Initial Team Building',
  progressPercentage: 5,
  executorIds: ['owner'],
  ...fields,
});
const cursor = (id: string) => ({ id }) as unknown as QueryDocumentSnapshot;
const addToast = vi.fn();

function Where() {
  const location = useLocation();
  return <output data-testid="where">{`${useNavigationType()} ${location.pathname}${location.search}`}</output>;
}

function open(path: string, user: UserProfile | null) {
  vi.mocked(useAuth).mockReturnValue({ currentUser: user, loading: false } as ReturnType<typeof useAuth>);
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/" element={<DashboardPage />} />
        <Route path="*" element={null} />
      </Routes>
      <Where />
    </MemoryRouter>,
  );
}

const where = () => screen.getByTestId('where').textContent;
const flush = () => act(async () => undefined);

describe('DashboardPage', () => {
  beforeEach(() => {
    localStorage.clear();
    for (const fn of [findPublicIdeas, findPeople, getIdea, joinIdea, requestToJoinIdea]) vi.mocked(fn).mockReset();
    vi.mocked(useToast).mockReturnValue({ toasts: [], addToast, removeToast: vi.fn() });
    vi.mocked(findPublicIdeas).mockResolvedValue({ ideas: [], lastVisible: null, hasMore: false });
    vi.mocked(findPeople).mockResolvedValue({ users: [], lastVisible: null, hasMore: false });
  });
  afterEach(() => {
    vi.useRealTimers();
    addToast.mockReset();
  });

  it('gives a guest only Explore, City Chat and Activity and never loads people', async () => {
    open('/?tab=people', null);
    await flush();
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(['Explore', 'City Chat', 'Activity']);
    expect(findPeople).not.toHaveBeenCalled();
  });

  it('rewrites the tab parameter in place and drops it for Explore', async () => {
    open('/?tab=bogus', me);
    await flush();
    expect(screen.getByRole('tab', { name: 'Explore' }).getAttribute('aria-selected')).toBe('true');
    fireEvent.click(screen.getByRole('tab', { name: 'City Chat' }));
    expect(where()).toBe('REPLACE /?tab=city-chat');
    expect(screen.getByRole('heading', { name: 'City Chat' })).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: 'Explore' }));
    expect(where()).toBe('REPLACE /');
  });

  it('queries nothing until 500 ms after the last keystroke, then reloads and filters locally', async () => {
    vi.useFakeTimers();
    vi.mocked(findPublicIdeas).mockResolvedValue({ ideas: [idea('a', { title: 'Solar roofs' }), idea('b', { title: 'Bakery' })], lastVisible: null, hasMore: false });
    open('/', me);
    await flush();
    expect(findPublicIdeas).toHaveBeenCalledTimes(1);
    const box = screen.getByPlaceholderText('Search for ideas...');
    fireEvent.change(box, { target: { value: 'so' } });
    act(() => vi.advanceTimersByTime(300));
    fireEvent.change(box, { target: { value: 'sol' } });
    act(() => vi.advanceTimersByTime(499));
    expect(findPublicIdeas).toHaveBeenCalledTimes(1);
    expect(screen.getByText('Bakery')).toBeTruthy();
    act(() => vi.advanceTimersByTime(1));
    await flush();
    expect(findPublicIdeas).toHaveBeenCalledTimes(2);
    expect(vi.mocked(findPublicIdeas).mock.calls[1][2]).toBeNull();
    expect(screen.getByText('Solar roofs')).toBeTruthy();
    expect(screen.queryByText('Bakery')).toBeNull();
  });

  it('reloads from the first page when the stage filter changes', async () => {
    open('/', me);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Filters' }));
    fireEvent.change(screen.getByLabelText('Stage'), { target: { value: 'MVP Development' } });
    await flush();
    const last = vi.mocked(findPublicIdeas).mock.calls.at(-1)!;
    expect(last[0]).toMatchObject({ stage: 'MVP Development' });
    expect(last[1]).toBe(12);
    expect(last[2]).toBeNull();
  });

  it('pages with "Load More Ideas" after the last cursor until no more pages exist', async () => {
    vi.mocked(findPublicIdeas)
      .mockResolvedValueOnce({ ideas: [idea('a')], lastVisible: cursor('a'), hasMore: true })
      .mockResolvedValueOnce({ ideas: [idea('b')], lastVisible: cursor('b'), hasMore: false });
    open('/', me);
    fireEvent.click(await screen.findByRole('button', { name: 'Load More Ideas' }));
    expect(await screen.findByText("You've reached the end of the city.")).toBeTruthy();
    expect(vi.mocked(findPublicIdeas).mock.calls[1][2]).toEqual(cursor('a'));
    expect(screen.getByText('Idea a')).toBeTruthy();
    expect(screen.getByText('Idea b')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Load More Ideas' })).toBeNull();
  });

  it('says so when no idea matches', async () => {
    open('/', me);
    expect(await screen.findByText('No ideas found matching your criteria.')).toBeTruthy();
  });

  it('pages people with "Load More People" for members', async () => {
    const person = (id: string): UserProfile => ({ id, displayName: `Person ${id}`, email: `${id}@x.io`, role: 'executor' });
    vi.mocked(findPeople)
      .mockResolvedValueOnce({ users: [person('p1')], lastVisible: null, hasMore: true })
      .mockResolvedValueOnce({ users: [person('p2')], lastVisible: null, hasMore: false });
    open('/?tab=people', me);
    fireEvent.click(await screen.findByRole('button', { name: 'Load More People' }));
    expect(await screen.findByText("You've met everyone in the city.")).toBeTruthy();
    expect(screen.getByText('Person p1')).toBeTruthy();
    expect(screen.getByText('Person p2')).toBeTruthy();
    expect(vi.mocked(findPeople).mock.calls[0]).toEqual([{}, 12, null]);
  });

  describe('the first Explore page read at start-up', () => {
    const page = (...ids: string[]) => ({ ideas: ids.map((id) => idea(id)), lastVisible: null, hasMore: false });
    const startUp = () => startFirstExplorePage('#/', { currentUser: { uid: 'me' } as never });

    beforeEach(() => {
      dropFirstExplorePage();
      vi.mocked(readAtStartUp).mockReset();
      vi.mocked(findPublicIdeas).mockResolvedValue(page('own-read'));
    });
    afterEach(() => dropFirstExplorePage());

    it('shows a page that has arrived from the first render, without reading it again', async () => {
      vi.mocked(readAtStartUp).mockResolvedValue(page('early'));
      startUp();
      await flush();
      open('/', me);
      expect(screen.getByText('Idea early')).toBeTruthy();
      expect(screen.queryByTestId('placeholder-cards')).toBeNull();
      await flush();
      expect(findPublicIdeas).not.toHaveBeenCalled();
    });

    it('waits for a page still on its way instead of reading it a second time', async () => {
      let arrive = (_: ReturnType<typeof page>) => undefined as void;
      vi.mocked(readAtStartUp).mockReturnValue(new Promise((done) => (arrive = done)));
      startUp();
      open('/', me);
      expect(screen.getByTestId('placeholder-cards')).toBeTruthy();
      await act(async () => arrive(page('early')));
      expect(screen.getByText('Idea early')).toBeTruthy();
      expect(findPublicIdeas).not.toHaveBeenCalled();
      // Later first pages are the dashboard's own reads.
      fireEvent.click(screen.getByRole('button', { name: 'Filters' }));
      fireEvent.change(screen.getByLabelText('Stage'), { target: { value: 'MVP Development' } });
      expect(await screen.findByText('Idea own-read')).toBeTruthy();
      expect(vi.mocked(findPublicIdeas).mock.calls[0][0]).toMatchObject({ stage: 'MVP Development' });
    });

    it('reads the page itself when the start-up read failed', async () => {
      vi.mocked(readAtStartUp).mockRejectedValue(new Error('unavailable'));
      startUp();
      open('/', me);
      expect(await screen.findByText('Idea own-read')).toBeTruthy();
      expect(vi.mocked(findPublicIdeas).mock.calls[0]).toEqual([{ stage: 'all', domain: 'all', joinability: 'all' }, 12, null]);
    });

    it.each([
      ['another account signed in since', () => open('/', { ...me, id: 'other' })],
      ['the dashboard opens later than start-up', () => {
        vi.spyOn(Date, 'now').mockReturnValue(Date.now() + EARLY_PAGE_FRESH_MS + 1);
        open('/', me);
      }],
      ['a dashboard opened before used it', () => {
        open('/', me);
        cleanup();
        open('/', me);
      }],
    ])('reads afresh when %s', async (_case, openDashboard) => {
      vi.mocked(readAtStartUp).mockResolvedValue(page('early'));
      startUp();
      await flush();
      openDashboard();
      expect(await screen.findByText('Idea own-read')).toBeTruthy();
      expect(screen.queryByText('Idea early')).toBeNull();
    });
  });

  describe('live lists', () => {
    type Listener = { name: string; filter: { field: string; value: unknown }; next: (snapshot: unknown) => void; stop: ReturnType<typeof vi.fn> };
    let listeners: Listener[];
    const snapshotOf = (ideas: Idea[]) => ({ docs: ideas.map(({ id, ...data }) => ({ id, data: () => data })) });
    const listener = (field: string) => listeners.find((entry) => entry.filter.field === field && entry.stop.mock.calls.length === 0)!;

    beforeEach(() => {
      listeners = [];
      vi.mocked(onSnapshot).mockImplementation(((target: { name: string; constraints: { field: string; value: unknown }[] }, next: (snapshot: unknown) => void) => {
        const stop = vi.fn();
        listeners.push({ name: target.name, filter: target.constraints[0], next, stop });
        return stop;
      }) as unknown as typeof onSnapshot);
    });

    it('merges created and joined ideas into the two My Ideas sections, with task counters', async () => {
      open('/?tab=my-ideas', me);
      expect(screen.getByTestId('placeholder-cards')).toBeTruthy();
      expect(listeners.map((entry) => entry.filter.field)).toEqual(['icUserId', 'executorIds']);
      act(() => {
        listener('icUserId').next(snapshotOf([idea('mine', { icUserId: 'me', status: 'archived', createdAt: { seconds: 5 } })]));
        listener('executorIds').next(snapshotOf([idea('theirs', { executorIds: ['owner', 'me'], createdAt: { seconds: 9 } })]));
      });
      const tasks = listener('ideaId');
      expect(tasks.filter.value).toEqual(['theirs', 'mine']);
      act(() => tasks.next(snapshotOf([{ id: 't1', ideaId: 'theirs', status: 'todo', needsHelp: true } as unknown as Idea])));
      expect(screen.getByRole('heading', { name: 'My Created Ideas' })).toBeTruthy();
      expect(screen.getByText('Idea mine')).toBeTruthy();
      expect(screen.getByRole('button', { name: 'Unarchive' })).toBeTruthy();
      expect(screen.getByText('Idea theirs')).toBeTruthy();
      expect(screen.getByText('1 tasks')).toBeTruthy();
      expect(screen.getByText('1 help')).toBeTruthy();
    });

    it('follows public ideas only while For You is open and closes the lists on a tab change', async () => {
      open('/?tab=for-you', me);
      expect(listeners.map((entry) => entry.filter.field)).toEqual(['icUserId', 'executorIds', 'visibility']);
      const opened = [...listeners];
      fireEvent.click(screen.getByRole('tab', { name: 'My Ideas' }));
      for (const entry of opened) expect(entry.stop).toHaveBeenCalled();
      expect(listeners.filter((entry) => entry.stop.mock.calls.length === 0).map((entry) => entry.filter.field)).toEqual(['icUserId', 'executorIds']);
    });

    it('opens no live list for a guest', async () => {
      open('/?tab=my-ideas', null);
      await flush();
      expect(listeners).toEqual([]);
    });
  });

  describe('joining from a card', () => {
    beforeEach(() => {
      vi.mocked(findPublicIdeas).mockResolvedValue({ ideas: [idea('i1')], lastVisible: null, hasMore: false });
    });

    it('ends a join that failed on the wire but left the user a member as a success', async () => {
      vi.mocked(getIdea).mockResolvedValueOnce(idea('i1')).mockResolvedValueOnce(idea('i1', { executorIds: ['owner', 'me'] }));
      vi.mocked(joinIdea).mockRejectedValue(new Error('network error'));
      open('/', me);
      fireEvent.click(await screen.findByRole('button', { name: '🏢 Enter Building' }));
      await waitFor(() => expect(where()).toBe('PUSH /idea/i1/onboard'));
      expect(addToast).toHaveBeenCalledWith('Successfully joined the idea!', 'success');
    });

    it.each([
      ['its message', new Error('This idea is full.'), 'This idea is full.'],
      ['the fallback without a message', { code: 'internal' }, 'Failed to join idea.'],
    ])('shows %s when the failed join left the user outside', async (_name, failure, text) => {
      vi.mocked(getIdea).mockResolvedValue(idea('i1'));
      vi.mocked(joinIdea).mockRejectedValue(failure);
      open('/', me);
      fireEvent.click(await screen.findByRole('button', { name: '🏢 Enter Building' }));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith(text, 'error'));
      expect(where()).toBe('POP /');
    });

    it('refuses without a signed-in account at the backend', async () => {
      vi.mocked(getIdea).mockResolvedValue(idea('i1'));
      const spy = vi.spyOn(authClient, 'currentUser', 'get').mockReturnValue(null);
      open('/', me);
      fireEvent.click(await screen.findByRole('button', { name: '🏢 Enter Building' }));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith('Authentication error. Please log out and log back in.', 'error'));
      expect(joinIdea).not.toHaveBeenCalled();
      spy.mockRestore();
    });

    it('reports a vanished idea', async () => {
      vi.mocked(getIdea).mockResolvedValue(null);
      open('/', me);
      fireEvent.click(await screen.findByRole('button', { name: '🏢 Enter Building' }));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith('Failed to load idea details.', 'error'));
    });

    it('knocks first when the idea is no longer open, then joins', async () => {
      vi.mocked(getIdea).mockResolvedValueOnce(idea('i1', { joinability: 'knock' })).mockResolvedValueOnce(idea('i1', { executorIds: ['me'] }));
      vi.mocked(joinIdea).mockResolvedValue(undefined);
      open('/', me);
      fireEvent.click(await screen.findByRole('button', { name: '🏢 Enter Building' }));
      fireEvent.click(await screen.findByRole('button', { name: 'Knock (join)' }));
      await waitFor(() => expect(where()).toBe('PUSH /idea/i1/onboard'));
      expect(joinIdea).toHaveBeenCalledWith('i1', 'me');
    });

    it('sends a join request after knocking and marks the card', async () => {
      vi.mocked(findPublicIdeas).mockResolvedValue({ ideas: [idea('i1', { joinability: 'knock' })], lastVisible: null, hasMore: false });
      vi.mocked(getIdea).mockResolvedValue(idea('i1', { joinability: 'knock' }));
      vi.mocked(requestToJoinIdea).mockResolvedValue(undefined);
      open('/', me);
      fireEvent.click(await screen.findByRole('button', { name: '🚪 Knock to Request' }));
      fireEvent.click(await screen.findByRole('button', { name: 'Knock (request)' }));
      expect(await screen.findByRole('button', { name: 'Requested' })).toBeTruthy();
      expect(requestToJoinIdea).toHaveBeenCalledWith('i1', 'me');
      expect(addToast).toHaveBeenCalledWith('Your request to join has been sent.', 'success');
    });
  });
});
