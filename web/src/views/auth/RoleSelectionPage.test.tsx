import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Suspense, useState, type ReactNode } from 'react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth, type AuthContextValue } from '../../core/auth/AuthContext';
import type { UserProfile, UserRole } from '../../core/types/user';
import { AppRoutes } from '../routes/AppRoutes';
import RoleSelectionPage from './RoleSelectionPage';
import { fakeAuth, renderAt } from './testing';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
// The dashboard reads the backend when drawn; the routing test only needs to know it was reached.
vi.mock('../dashboard/DashboardPage', async () => {
  const { createElement } = await import('react');
  return { default: () => createElement('h1', null, 'Dashboard') };
});

let auth: AuthContextValue;
const where = () => screen.getByTestId('where').textContent;

function open(setRole: AuthContextValue['setRole'] = vi.fn(() => Promise.resolve())) {
  auth = fakeAuth({ currentUser: { id: 'u1', displayName: 'Ada', email: 'ada@x.io', role: '' }, setRole });
  vi.mocked(useAuth).mockReturnValue(auth);
  renderAt(<RoleSelectionPage />, '/select-role');
}

describe('RoleSelectionPage', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });

  it('greets the user by name', () => {
    open();
    expect(screen.getByRole('heading', { name: 'Welcome, Ada!' })).toBeTruthy();
    expect(screen.getByText('How will you shape the future today?')).toBeTruthy();
  });

  it.each([
    ['Join as an Idea Contributor', 'ic', '/'],
    ['Join as an Executor', 'executor', '/executor-onboarding'],
  ])('%s stores the role %s and goes to %s', async (card, role, target) => {
    open();
    fireEvent.click(screen.getByRole('button', { name: new RegExp(card) }));
    await waitFor(() => expect(where()).toBe(target));
    expect(auth.setRole).toHaveBeenCalledWith(role);
  });

  it('goes on only once the role is stored, so the guard does not send the user back', async () => {
    let finish: () => void = () => {};
    open(vi.fn(() => new Promise<void>((resolve) => (finish = resolve))));
    fireEvent.click(screen.getByRole('button', { name: /Join as an Executor/ }));
    expect(where()).toBe('/select-role');
    expect(screen.getByRole('button', { name: /Join as an Idea Contributor/ })).toHaveProperty('disabled', true);
    finish();
    await waitFor(() => expect(where()).toBe('/executor-onboarding'));
  });

  it('stays and says so when the role cannot be stored', async () => {
    open(vi.fn(() => Promise.reject(new Error('unavailable'))));
    fireEvent.click(screen.getByRole('button', { name: /Join as an Executor/ }));
    expect((await screen.findByRole('alert')).textContent).toBe('Your role could not be saved. Please try again.');
    expect(where()).toBe('/select-role');
  });
});

/** A sign-in context whose `setRole` stores the role after a server round trip, as the real one does. */
function SignedInWithoutRole({ children }: { children: ReactNode }) {
  const [user, setUser] = useState<UserProfile>({ id: 'u1', displayName: 'Ada', email: 'ada@x.io', role: '' });
  const setRole = async (role: UserRole) => {
    await new Promise((resolve) => setTimeout(resolve, 10));
    setUser((current) => ({ ...current, role }));
  };
  vi.mocked(useAuth).mockImplementation(() => fakeAuth({ currentUser: user, setRole }));
  return <>{children}</>;
}

function Path() {
  return <output data-testid="path">{useLocation().pathname}</output>;
}

describe('RoleSelectionPage within the routes', () => {
  it.each([
    ['Join as an Executor', '/executor-onboarding', 'Executor Profile Setup'],
    ['Join as an Idea Contributor', '/', 'Dashboard'],
  ])('%s ends on %s, neither the guard nor the role-choice redirect getting in the way', async (card, path, heading) => {
    render(
      <MemoryRouter initialEntries={['/select-role']}>
        <SignedInWithoutRole>
          <Suspense fallback={null}>
            <AppRoutes />
          </Suspense>
          <Path />
        </SignedInWithoutRole>
      </MemoryRouter>,
    );
    fireEvent.click(await screen.findByRole('button', { name: new RegExp(card) }));
    expect(await screen.findByRole('heading', { name: heading })).toBeTruthy();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.getByTestId('path').textContent).toBe(path);
  });
});
