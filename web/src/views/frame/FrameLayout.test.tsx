import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import { ThemeProvider } from '../../core/theme/ThemeContext';
import { ToastProvider } from '../../core/toast/ToastContext';
import type { UserProfile } from '../../core/types/user';
import { FrameLayout } from './AppFrame';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/notifications/NotificationContext', () => ({
  useNotifications: () => ({ notifications: [], unreadCount: 0, markAsRead: vi.fn(), markAllAsRead: vi.fn() }),
}));
// The sign-in and profile views stand in by their names; their own tests cover them.
const { standIn } = vi.hoisted(() => ({
  standIn: async (name: string) => {
    const { createElement } = await import('react');
    return { default: () => createElement('h1', null, name) };
  },
}));
vi.mock('../auth/LoginPage', () => standIn('Sign in'));
vi.mock('../profile/ProfilePage', () => standIn('Profile'));
vi.mock('../dashboard/DashboardPage', () => ({
  default: () => {
    throw new Error('dashboard failed');
  },
}));

const ada: UserProfile = { id: 'u1', displayName: 'Ada', email: 'ada@x.io', role: 'ic', avatarUrl: '/a.svg' };
const logout = vi.fn(() => Promise.resolve());

function signIn(user: UserProfile | null) {
  vi.mocked(useAuth).mockReturnValue({ currentUser: user, loading: false, logout } as unknown as ReturnType<typeof useAuth>);
}

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

function renderFrame(path: string) {
  render(
    <ThemeProvider>
      <ToastProvider>
        <MemoryRouter initialEntries={[path]}>
          <FrameLayout />
          <Where />
        </MemoryRouter>
      </ToastProvider>
    </ThemeProvider>,
  );
}

describe('FrameLayout', () => {
  beforeEach(() => localStorage.clear());

  it('keeps the header working when a view fails, and another path replaces the error view', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    signIn(null);
    renderFrame('/');
    expect(await screen.findByRole('alert')).toBeTruthy();
    fireEvent.click(await screen.findByRole('link', { name: 'Login' }));
    expect(await screen.findByRole('heading', { name: 'Sign in' })).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('offers the signed-in header: highlighted theme button, Focus Chamber, bell and user menu', async () => {
    signIn(ada);
    renderFrame('/calm-room');
    const theme = await screen.findByRole('button', { name: 'Toggle theme' });
    expect(theme.dataset.highlighted).toBe('true');
    expect(screen.getByRole('link', { name: 'Focus Chamber' }).getAttribute('title')).toBe('Focus Chamber');
    expect(screen.getByRole('button', { name: 'Notifications' })).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Open user menu' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'View Profile' }));
    expect(screen.getByTestId('where').textContent).toBe('/profile');
    expect(screen.queryByRole('menu')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Open user menu' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Logout' }));
    await waitFor(() => expect(screen.getByTestId('where').textContent).toBe('/login'));
    expect(logout).toHaveBeenCalled();
  });

  it('shows Login and Submit Idea when signed out, both leading to the sign-in view', async () => {
    signIn(null);
    renderFrame('/idea/i1');
    fireEvent.click(await screen.findByRole('button', { name: 'Submit Idea' }));
    expect(screen.getByTestId('where').textContent).toBe('/login');
    expect(screen.queryByRole('button', { name: 'Open user menu' })).toBeNull();
  });
});
