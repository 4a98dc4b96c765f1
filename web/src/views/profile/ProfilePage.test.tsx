import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth, type AuthContextValue } from '../../core/auth/AuthContext';
import { resolveAvatarUrl } from '../../core/avatarUrl';
import { findIdeasByExecutorId, findIdeasByIcId } from '../../core/services/ideaReads';
import { getUser, getUserByUsername } from '../../core/services/userProfiles';
import { useToast } from '../../core/toast/ToastContext';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { fakeAuth, renderAt } from '../auth/testing';
import ProfilePage from './ProfilePage';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../core/services/userProfiles', () => ({ getUser: vi.fn(), getUserByUsername: vi.fn() }));
vi.mock('../../core/services/ideaReads', () => ({ findIdeasByIcId: vi.fn(), findIdeasByExecutorId: vi.fn() }));

const ada: UserProfile = {
  id: 'u1',
  displayName: 'Ada',
  email: 'ada@x.io',
  role: 'ic',
  username: 'ada',
  avatarUrl: '/api/?name=a',
  xp: 115,
  level: 2,
  badges: ['VISIONARY'],
};
const bob: UserProfile = {
  id: 'u2',
  displayName: 'Bob',
  email: 'bob@x.io',
  role: 'executor',
  username: 'Bob',
  executorType: 'Specialist',
  domains: ['Tech', 'Legal'],
  commitment: 'Flexible',
  portfolioUrl: 'https://bob.dev',
};
const idea = (id: string, visibility: 'public' | 'private', status = 'active'): Idea =>
  ({ id, title: `Idea ${id}`, visibility, status }) as Idea;

let auth: AuthContextValue;
const addToast = vi.fn();
const where = () => screen.getByTestId('where').textContent;
const daysAgo = (days: number) => new Date(Date.now() - days * 86_400_000).toISOString();

function open(path: string, signedIn: UserProfile | null = ada, overrides: Partial<AuthContextValue> = {}) {
  auth = fakeAuth({ currentUser: signedIn, ...overrides });
  vi.mocked(useAuth).mockReturnValue(auth);
  renderAt(<ProfilePage />, path, '/profile/:userId?');
}

const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label);
const type = (label: string, value: string) => fireEvent.change(field(label), { target: { value } });
const save = () => fireEvent.click(screen.getByRole('button', { name: 'Save Changes' }));

describe('ProfilePage', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    vi.mocked(useToast).mockReturnValue({ toasts: [], addToast, removeToast: vi.fn() });
    vi.mocked(getUser).mockImplementation((id) => Promise.resolve({ u1: ada, u2: bob }[id] ?? null));
    vi.mocked(getUserByUsername).mockImplementation((name) => Promise.resolve(name === 'Bob' ? bob : null));
    vi.mocked(findIdeasByIcId).mockResolvedValue([]);
    vi.mocked(findIdeasByExecutorId).mockResolvedValue([]);
  });

  describe('loading', () => {
    it('shows the signed-in user’s own profile at /profile', async () => {
      open('/profile');
      expect(screen.getByText('Loading profile...')).toBeTruthy();
      expect(await screen.findByRole('heading', { name: 'Your Profile' })).toBeTruthy();
      expect(getUser).toHaveBeenCalledWith('u1');
      expect(screen.getByText('Level')).toBeTruthy();
      expect(screen.getByText('Visionary').closest('li')?.getAttribute('title')).toBe('You brought a new idea into the city!');
    });

    it('sends a signed-out visitor to the sign-in view', () => {
      open('/profile', null);
      expect(where()).toBe('/login');
    });

    it('says when the user does not exist', async () => {
      open('/profile/nobody');
      expect(await screen.findByRole('heading', { name: 'User Not Found' })).toBeTruthy();
      expect(screen.getByRole('link', { name: 'Return to Dashboard' }).getAttribute('href')).toBe('/');
    });
  });

  describe('another user’s profile', () => {
    beforeEach(() => {
      vi.mocked(findIdeasByIcId).mockResolvedValue([idea('private1', 'private', 'draft'), idea('pub1', 'public')]);
      vi.mocked(findIdeasByExecutorId).mockResolvedValue([idea('joinedPrivate', 'private')]);
    });

    it('is read-only and lists only public ideas', async () => {
      open('/profile/u2');
      expect(await screen.findByRole('heading', { name: "Bob's Profile" })).toBeTruthy();
      for (const label of ['Display Name', 'Username', 'Portfolio URL (Optional)']) expect(field(label).readOnly).toBe(true);
      for (const name of ['Save Changes', 'Logout']) expect(screen.queryByRole('button', { name })).toBeNull();
      expect(screen.queryByText('Choose Your Avatar')).toBeNull();
      expect(screen.queryByText('Contribute Your Skills')).toBeNull();

      expect(screen.getByRole('heading', { name: 'Created Ideas (1)' })).toBeTruthy();
      expect(screen.getByRole('link', { name: 'Idea pub1' })).toBeTruthy();
      expect(screen.queryByText('Idea private1')).toBeNull();
      expect(screen.getByText("This user hasn't joined any ideas yet.")).toBeTruthy();
      expect(screen.getByRole('link', { name: '← Back to City View' }).getAttribute('href')).toBe('/idea/pub1');
      // Only public ideas are asked for: the read rules refuse listing another user's private ones.
      expect(findIdeasByIcId).toHaveBeenCalledWith('u2', true);
      expect(findIdeasByExecutorId).toHaveBeenCalledWith('u2', true);
    });

    it('shows the executor details and the portfolio link', async () => {
      open('/profile/u2');
      const section = (await screen.findByRole('heading', { name: 'Executor Profile' })).closest('section')!;
      const text = section.textContent ?? '';
      for (const part of ['Specialist', 'Tech', 'Legal', '0 hrs/week', 'Flexible']) expect(text).toContain(part);
      const portfolio = screen.getByRole('link', { name: 'View Portfolio' });
      expect(portfolio.getAttribute('href')).toBe('https://bob.dev');
      expect(portfolio.getAttribute('target')).toBe('_blank');
    });

    it('lists one’s own private and draft ideas', async () => {
      open('/profile/u2', bob);
      expect(await screen.findByRole('heading', { name: 'Created Ideas (2)' })).toBeTruthy();
      expect(findIdeasByIcId).toHaveBeenCalledWith('u2', false);
      expect(screen.getByRole('heading', { name: 'Joined Ideas (1)' })).toBeTruthy();
    });
  });

  describe('saving one’s own profile', () => {
    it.each([
      ['a name of one letter', { displayName: 'A' }, 'Display Name', 'Display name must be between 2 and 30 characters.'],
      [
        'a username with a hyphen',
        { username: 'ada-l' },
        'Username',
        'Username must be 3-20 characters long and can only contain letters, numbers, and underscores.',
      ],
      ['another user’s username', { username: 'Bob' }, 'Username', 'This username is already taken. Please choose another.'],
    ])('refuses %s under the field', async (_case, changes, label, message) => {
      open('/profile');
      await screen.findByRole('heading', { name: 'Your Profile' });
      for (const [name, value] of Object.entries(changes)) type(name === 'displayName' ? 'Display Name' : 'Username', value);
      save();
      await waitFor(() => expect(field(label).getAttribute('aria-invalid')).toBe('true'));
      expect(screen.getByText(message)).toBeTruthy();
      expect(auth.updateCurrentUser).not.toHaveBeenCalled();
    });

    it('accepts a username that differs from another user’s only in letter case', async () => {
      open('/profile');
      await screen.findByRole('heading', { name: 'Your Profile' });
      type('Username', 'bob');
      save();
      await waitFor(() => expect(auth.updateCurrentUser).toHaveBeenCalled());
      expect(getUserByUsername).toHaveBeenCalledWith('bob');
      expect(addToast).toHaveBeenCalledWith('Profile updated successfully!', 'success');
    });

    it('sends unchanged names as they are, without the uniqueness test; the server builds the keywords', async () => {
      open('/profile');
      await screen.findByRole('heading', { name: 'Your Profile' });
      save();
      await waitFor(() => expect(auth.updateCurrentUser).toHaveBeenCalled());
      expect(getUserByUsername).not.toHaveBeenCalled();
      expect(auth.updateCurrentUser).toHaveBeenCalledWith({
        displayName: 'Ada',
        username: 'ada',
        portfolioUrl: undefined,
        avatarUrl: '/api/?name=a',
      });
    });

    it('leaves a missing username unset when the field stays empty, and focuses that field', async () => {
      vi.mocked(getUser).mockResolvedValue({ ...ada, username: undefined });
      open('/profile');
      await screen.findByText('Become Discoverable!');
      expect(document.activeElement).toBe(field('Username'));
      save();
      await waitFor(() => expect(auth.updateCurrentUser).toHaveBeenCalled());
      expect(vi.mocked(auth.updateCurrentUser).mock.calls[0][0].username).toBeUndefined();
    });

    it('changes the avatar only in the form until saved', async () => {
      open('/profile');
      await screen.findByRole('heading', { name: 'Your Profile' });
      const avatar = screen.getByRole<HTMLImageElement>('img', { name: "Ada's avatar" });
      expect(avatar.getAttribute('src')).toBe(resolveAvatarUrl('/api/?name=a'));

      fireEvent.click(screen.getByRole('button', { name: 'Construction-Worker' }));
      expect(avatar.getAttribute('src')).toBe(resolveAvatarUrl('/8.x/avataaars/svg?seed=Construction-Worker'));
      expect(screen.getByRole('button', { name: 'Construction-Worker' }).getAttribute('aria-pressed')).toBe('true');
      expect(auth.updateCurrentUser).not.toHaveBeenCalled();

      save();
      await waitFor(() => expect(auth.updateCurrentUser).toHaveBeenCalled());
      expect(vi.mocked(auth.updateCurrentUser).mock.calls[0][0].avatarUrl).toBe('/8.x/avataaars/svg?seed=Construction-Worker');
    });

    it.each([
      ['the weekly limit', new Error('You have reached the limit of 5 display name/username updates per week.'), 'You have reached the limit of 5 display name/username updates per week.'],
      ['any other failure', new Error('unavailable'), 'An unexpected error occurred while updating.'],
    ])('shows %s as an error toast', async (_case, failure, message) => {
      vi.spyOn(console, 'error').mockImplementation(() => {});
      open('/profile', ada, { updateCurrentUser: vi.fn(() => Promise.reject(failure)) });
      await screen.findByRole('heading', { name: 'Your Profile' });
      type('Display Name', 'Ada L');
      save();
      await waitFor(() => expect(addToast).toHaveBeenCalledWith(message, 'error'));
      expect(screen.getByRole('button', { name: 'Save Changes' })).toHaveProperty('disabled', false);
    });

    it('signs out and goes to the sign-in view', async () => {
      open('/profile');
      fireEvent.click(await screen.findByRole('button', { name: 'Logout' }));
      await waitFor(() => expect(where()).toBe('/login'));
      expect(auth.logout).toHaveBeenCalled();
    });
  });

  describe('weekly limit notice', () => {
    it('appears at five name changes in 7 days and disables the two name fields', async () => {
      const stamps = [daysAgo(1), daysAgo(2), daysAgo(3), daysAgo(6), daysAgo(6.9), daysAgo(30)];
      open('/profile', { ...ada, profileUpdateTimestamps: stamps });
      await screen.findByRole('heading', { name: 'Your Profile' });
      expect(screen.getByText(/^You've reached your limit/).textContent).toBe(
        "You've reached your limit of 5 display name/username edits for this week (5/5). Other profile fields can still be changed.",
      );
      expect(field('Display Name').disabled).toBe(true);
      expect(field('Username').disabled).toBe(true);
      expect(field('Portfolio URL (Optional)').disabled).toBe(false);
    });

    it('stays away at four changes in 7 days', async () => {
      const stamps = [daysAgo(1), daysAgo(2), daysAgo(3), daysAgo(6), daysAgo(8), daysAgo(9)];
      open('/profile', { ...ada, profileUpdateTimestamps: stamps });
      await screen.findByRole('heading', { name: 'Your Profile' });
      expect(screen.queryByText(/^You've reached your limit/)).toBeNull();
      expect(field('Display Name').disabled).toBe(false);
    });

    it('stays away on another user’s profile', async () => {
      const stamps = [daysAgo(1), daysAgo(1), daysAgo(1), daysAgo(1), daysAgo(1)];
      open('/profile/u2', { ...ada, profileUpdateTimestamps: stamps });
      await screen.findByRole('heading', { name: "Bob's Profile" });
      expect(screen.queryByText(/^You've reached your limit/)).toBeNull();
    });
  });

  it('offers the executor set-up, or its editing once done', async () => {
    vi.mocked(getUser).mockResolvedValue({ ...ada, hasCompletedExecutorOnboarding: true });
    open('/profile');
    const box = (await screen.findByRole('heading', { name: 'Contribute Your Skills' })).parentElement!;
    expect(within(box).getByRole('link', { name: 'Edit Executor Profile' }).getAttribute('href')).toBe('/executor-onboarding');
    expect(box.textContent).toContain("Manage your executor settings to get matched with ideas you'll love.");
  });
});
