import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../../core/auth/AuthContext';
import { addComment } from '../../../core/services/discussionService';
import { collection, onSnapshot } from '../../../core/store';
import { useToast } from '../../../core/toast/ToastContext';
import type { UserProfile } from '../../../core/types/user';
import { fakeAuth } from '../../auth/testing';
import { CommentsSection } from './CommentsSection';

vi.mock('../../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../../../core/services/discussionService', () => ({ addComment: vi.fn() }));
vi.mock('../../../core/store', () => ({
  db: {},
  collection: vi.fn((_db: unknown, ...path: string[]) => ({ path: path.join('/') })),
  query: vi.fn((ref: { path: string }, ...constraints: unknown[]) => ({ ...ref, constraints })),
  orderBy: vi.fn((field: string, direction: string) => ({ field, direction })),
  onSnapshot: vi.fn(),
}));

type Listener = { next: (snapshot: unknown) => void; fail: (error: unknown) => void };
let live: Listener;
const addToast = vi.fn();
const ada: UserProfile = { id: 'u1', displayName: 'Ada', email: 'ada@x.io', avatarUrl: 'https://img/ada.png' };

function deliver(comments: Record<string, unknown>[]) {
  act(() => live.next({ docs: comments.map(({ id, ...data }) => ({ id, data: () => data })) }));
}

function open(user: UserProfile | null) {
  vi.mocked(useAuth).mockReturnValue(fakeAuth({ currentUser: user }));
  render(
    <MemoryRouter>
      <CommentsSection ideaId="idea1" />
    </MemoryRouter>,
  );
}

const box = () => screen.getByPlaceholderText<HTMLTextAreaElement>('Share your thoughts, feedback, or questions...');
const post = () => screen.getByRole<HTMLButtonElement>('button', { name: 'Post Comment' });

describe('CommentsSection', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    vi.mocked(useToast).mockReturnValue({ toasts: [], addToast, removeToast: vi.fn() });
    vi.mocked(onSnapshot).mockImplementation(((_query: unknown, next: Listener['next'], fail: Listener['fail']) => {
      live = { next, fail };
      return () => undefined;
    }) as unknown as typeof onSnapshot);
  });

  it('follows the idea’s comments newest first and shows each with its author', () => {
    open(null);
    expect(collection).toHaveBeenCalledWith({}, 'ideas', 'idea1', 'comments');
    expect(screen.getByText('Loading comments...')).toBeTruthy();
    deliver([]);
    expect(screen.getByText('Be the first to leave feedback on this idea!')).toBeTruthy();
    deliver([{ id: 'c1', userId: 'u9', userDisplayName: 'Bo', userAvatarUrl: '', text: 'line one\nline two', timestamp: new Date().toISOString() }]);
    const authorLinks = screen.getAllByRole('link', { name: 'Bo' });
    expect(authorLinks.map((link) => link.getAttribute('href'))).toEqual(['/profile/u9', '/profile/u9']);
    expect(screen.getByText(/line one/).textContent).toBe('line one\nline two');
    expect(screen.getByText('just now')).toBeTruthy();
  });

  it('ends loading with an empty list when the subscription fails', () => {
    open(null);
    act(() => live.fail(new Error('denied')));
    expect(screen.getByText('Be the first to leave feedback on this idea!')).toBeTruthy();
  });

  it.each([
    ['a signed-out visitor', null],
    ['a guest', { ...ada, isAnonymous: true }],
  ])('offers %s the log-in and sign-up links instead of the form', (_who, user) => {
    open(user);
    expect(screen.queryByRole('button', { name: 'Post Comment' })).toBeNull();
    expect(screen.getByRole('link', { name: 'Log in' }).getAttribute('href')).toBe('/login');
    expect(screen.getByRole('link', { name: 'sign up' }).getAttribute('href')).toBe('/signup');
    expect(screen.getByText(/to leave feedback\./)).toBeTruthy();
  });

  it('posts the trimmed text as the signed-in user, clears the box and toasts', async () => {
    vi.mocked(addComment).mockResolvedValue();
    open(ada);
    expect(post().disabled).toBe(true);
    fireEvent.change(box(), { target: { value: '   ' } });
    expect(post().disabled).toBe(true);
    fireEvent.change(box(), { target: { value: '  Love it!  ' } });
    fireEvent.click(post());
    expect(screen.getByRole('button', { name: 'Posting...' })).toBeTruthy();
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Feedback posted!', 'success'));
    expect(addComment).toHaveBeenCalledWith('idea1', 'u1', 'Ada', 'https://img/ada.png', 'Love it!');
    expect(box().value).toBe('');
  });

  it('keeps the text and toasts the failure when posting fails', async () => {
    vi.mocked(addComment).mockRejectedValue(new Error('offline'));
    open(ada);
    fireEvent.change(box(), { target: { value: 'Hello' } });
    fireEvent.click(post());
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Failed to post feedback.', 'error'));
    expect(box().value).toBe('Hello');
    expect(post().disabled).toBe(false);
  });
});
