import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { vi } from 'vitest';
import type { AuthContextValue } from '../../core/auth/AuthContext';
import type { UserCredential } from '../../core/auth/authClient';

/** A sign-in result for fakes; the views never read it. */
export const credential = { user: { uid: 'u1' } } as unknown as UserCredential;

/** A sign-in context for view tests; every operation succeeds unless a test overrides it. */
export function fakeAuth(overrides: Partial<AuthContextValue> = {}): AuthContextValue {
  return {
    currentUser: null,
    loading: false,
    login: vi.fn(() => Promise.resolve(credential)),
    signup: vi.fn(() => Promise.resolve(credential)),
    logout: vi.fn(() => Promise.resolve()),
    setRole: vi.fn(() => Promise.resolve()),
    updateCurrentUser: vi.fn(() => Promise.resolve()),
    sendPasswordReset: vi.fn(() => Promise.resolve()),
    signInWithGoogle: vi.fn(() => Promise.resolve()),
    signInAnonymously: vi.fn(() => Promise.resolve()),
    ...overrides,
  };
}

function Where() {
  const location = useLocation();
  return <output data-testid="where">{`${location.pathname}${location.search}`}</output>;
}

/**
 * Renders a view at `path`, matched by the route `pattern`; any other path renders nothing, so a
 * view that navigates away leaves only the "where" output showing the new location.
 */
export function renderAt(view: ReactNode, path: string, pattern: string = path) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path={pattern} element={view} />
        <Route path="*" element={null} />
      </Routes>
      <Where />
    </MemoryRouter>,
  );
}
