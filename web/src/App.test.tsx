import { render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { App } from './App';
import { useAuth } from './core/auth/AuthContext';
import { useOneTimeSetup } from './core/useOneTimeSetup';

vi.mock('./core/useOneTimeSetup', () => ({ useOneTimeSetup: vi.fn() }));
// The frame is under test here; the dashboard, which reads the backend, is stood in for.
vi.mock('./views/dashboard/DashboardPage', async () => {
  const { createElement } = await import('react');
  return { default: () => createElement('h1', null, 'Dashboard') };
});
vi.mock('./core/auth/AuthContext', () => ({
  AuthProvider: ({ children }: { children: ReactNode }) => children,
  useAuth: vi.fn(),
}));

function auth(loading: boolean) {
  vi.mocked(useAuth).mockReturnValue({ currentUser: null, loading } as ReturnType<typeof useAuth>);
}

describe('App', () => {
  beforeEach(() => {
    window.location.hash = '';
    localStorage.clear();
  });

  it('shows the start-up screen while the sign-in state is unknown and starts the one-time setup', () => {
    auth(true);
    render(<App />);
    expect(screen.getByRole('heading', { name: 'Quillmere' })).toBeTruthy();
    expect(screen.getByText('Entering the city of ideas...')).toBeTruthy();
    expect(screen.queryByTestId('app-ready')).toBeNull();
    expect(useOneTimeSetup).toHaveBeenCalled();
  });

  it('then marks the frame ready for end-to-end tests and shows the dashboard', async () => {
    auth(false);
    render(<App />);
    expect(await screen.findByTestId('app-ready')).toBeTruthy();
    expect(await screen.findByRole('heading', { name: 'Dashboard' })).toBeTruthy();
    expect(await screen.findByRole('link', { name: 'Login' })).toBeTruthy();
  });

  it('starts dark when the stored theme is dark', async () => {
    localStorage.setItem('theme', 'dark');
    auth(false);
    render(<App />);
    await screen.findByTestId('app-ready');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
  });
});
