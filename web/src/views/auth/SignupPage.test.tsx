import { fireEvent, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth, type AuthContextValue } from '../../core/auth/AuthContext';
import { AuthError } from '../../core/auth/AuthError';
import type { UserCredential } from '../../core/auth/authClient';
import SignupPage from './SignupPage';
import { credential, fakeAuth, renderAt } from './testing';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));

let auth: AuthContextValue;
const where = () => screen.getByTestId('where').textContent;

function fill(name: string, email: string, password: string, confirmation: string) {
  const set = (placeholder: string, value: string) =>
    fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
  set('Your Name', name);
  set('Email address', email);
  set('Password (min. 6 characters)', password);
  set('Confirm Password', confirmation);
  fireEvent.click(screen.getByRole('button', { name: 'Sign Up' }));
}

function open(overrides: Partial<AuthContextValue> = {}) {
  auth = fakeAuth(overrides);
  vi.mocked(useAuth).mockReturnValue(auth);
  renderAt(<SignupPage />, '/signup');
}

describe('SignupPage', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });

  it('creates the account with the name as typed and no role, then goes to the dashboard', async () => {
    open();
    fill('  Al  ', 'al@x.io', 'secret1', 'secret1');
    await waitFor(() => expect(where()).toBe('/'));
    expect(auth.signup).toHaveBeenCalledWith('al@x.io', 'secret1', '  Al  ');
  });

  it.each([
    ['a one-character name', 'A', 'secret1', 'secret1', 'Display name must be between 2 and 30 characters.'],
    ['a 31-character name', 'x'.repeat(31), 'secret1', 'secret1', 'Display name must be between 2 and 30 characters.'],
    ['mismatched passwords, even short ones', 'Ada', 'abc', 'abcd', 'Passwords do not match.'],
  ])('refuses %s before any account is created', (_case, name, password, confirmation, message) => {
    open();
    fill(name, 'ada@x.io', password, confirmation);
    expect(screen.getByRole('alert').textContent).toBe(message);
    expect(auth.signup).not.toHaveBeenCalled();
  });

  it.each([
    ['auth/email-already-in-use', 'This email is already registered. Sign in instead.'],
    ['auth/weak-password', 'Password should be at least 6 characters.'],
    ['auth/network-request-failed', 'Failed to create an account. Please try again.'],
  ])('maps the failure %s', async (code, message) => {
    open({ signup: vi.fn(() => Promise.reject(new AuthError(code, 'server text'))) });
    fill('Ada', 'ada@x.io', 'secret1', 'secret1');
    expect((await screen.findByRole('alert')).textContent).toBe(message);
    expect(where()).toBe('/signup');
  });

  it('offers the sign-in view when the address is taken', async () => {
    open({ signup: vi.fn(() => Promise.reject(new AuthError('auth/email-already-in-use', ''))) });
    fill('Ada', 'ada@x.io', 'secret1', 'secret1');
    fireEvent.click(await screen.findByRole('link', { name: 'Sign in instead.' }));
    expect(where()).toBe('/login');
  });

  it('reads "Creating Account..." while busy', async () => {
    let finish: () => void = () => {};
    open({ signup: vi.fn(() => new Promise<UserCredential>((resolve) => (finish = () => resolve(credential)))) });
    fill('Ada', 'ada@x.io', 'secret1', 'secret1');
    expect(screen.getByRole('button', { name: 'Creating Account...' })).toHaveProperty('disabled', true);
    finish();
    await waitFor(() => expect(where()).toBe('/'));
  });
});
