import { fireEvent, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth, type AuthContextValue } from '../../core/auth/AuthContext';
import { AuthError } from '../../core/auth/AuthError';
import type { DemoAccount } from './demoAccount';
import LoginPage from './LoginPage';
import { credential, fakeAuth, renderAt } from './testing';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));

const demo: DemoAccount = { email: 'demo@example.org', displayName: 'Dana Demo', password: 'demo-pass' };

let auth: AuthContextValue;
function useFakeAuth(overrides: Partial<AuthContextValue> = {}) {
  auth = fakeAuth(overrides);
  vi.mocked(useAuth).mockReturnValue(auth);
}

const where = () => screen.getByTestId('where').textContent;

function signInWith(email: string, password: string) {
  fireEvent.change(screen.getByPlaceholderText('Email address'), { target: { value: email } });
  fireEvent.change(screen.getByPlaceholderText('Password'), { target: { value: password } });
  fireEvent.click(screen.getByRole('button', { name: 'Sign In' }));
}

describe('LoginPage', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    useFakeAuth();
  });

  it('signs in with the two fields and goes to the dashboard', async () => {
    renderAt(<LoginPage demoAccount={null} />, '/login');
    signInWith('ada@x.io', 'secret1');
    await waitFor(() => expect(where()).toBe('/'));
    expect(auth.login).toHaveBeenCalledWith('ada@x.io', 'secret1');
  });

  it.each([
    ['auth/invalid-credential', 'Invalid email or password. Please double-check and try again.'],
    [
      'auth/too-many-requests',
      'Access to this account has been temporarily disabled due to many failed login attempts. Please try again later or reset your password.',
    ],
    ['auth/account-suspended', 'This account has been suspended. Please contact an administrator.'],
    ['auth/user-disabled', 'An unexpected error occurred. Please try again later.'],
    ['auth/network-request-failed', 'An unexpected error occurred. Please try again later.'],
  ])('maps the sign-in failure %s to its message and stays', async (code, message) => {
    useFakeAuth({ login: vi.fn(() => Promise.reject(new AuthError(code, 'server text'))) });
    renderAt(<LoginPage demoAccount={null} />, '/login');
    signInWith('ada@x.io', 'wrong');
    expect((await screen.findByRole('alert')).textContent).toBe(message);
    expect(where()).toBe('/login');
    expect(screen.getByRole('button', { name: 'Sign In' })).toHaveProperty('disabled', false);
  });

  it('disables every button while busy and clears the error line when a new action starts', async () => {
    let finish: () => void = () => {};
    const login = vi
      .fn()
      .mockRejectedValueOnce(new AuthError('auth/invalid-credential', ''))
      .mockImplementationOnce(() => new Promise<void>((resolve) => (finish = resolve)));
    useFakeAuth({ login });
    renderAt(<LoginPage demoAccount={null} />, '/login');
    signInWith('ada@x.io', 'wrong');
    await screen.findByRole('alert');

    fireEvent.click(screen.getByRole('button', { name: 'Sign In' }));
    expect(screen.queryByRole('alert')).toBeNull();
    const busyButton = await screen.findByRole('button', { name: 'Signing In...' });
    for (const name of [busyButton.textContent!, 'Sign in with Google', 'Continue as Guest']) {
      expect(screen.getByRole('button', { name })).toHaveProperty('disabled', true);
    }
    finish();
    await waitFor(() => expect(where()).toBe('/'));
  });

  it('shows the Google failure’s message, and a guest failure’s fixed text', async () => {
    useFakeAuth({
      signInWithGoogle: vi.fn(() => Promise.reject(new Error('Sign-in popup was closed. Please try again.'))),
      signInAnonymously: vi.fn(() => Promise.reject(new AuthError('auth/operation-not-allowed', 'nope'))),
    });
    renderAt(<LoginPage demoAccount={null} />, '/login');
    fireEvent.click(screen.getByRole('button', { name: 'Sign in with Google' }));
    expect((await screen.findByRole('alert')).textContent).toBe('Sign-in popup was closed. Please try again.');
    fireEvent.click(screen.getByRole('button', { name: 'Continue as Guest' }));
    await waitFor(() =>
      expect(screen.getByRole('alert').textContent).toBe('Failed to sign in as a guest. Please try again.'),
    );
  });

  it.each([
    ['Sign in with Google', 'signInWithGoogle'],
    ['Continue as Guest', 'signInAnonymously'],
  ] as const)('%s goes to the dashboard on success', async (button, operation) => {
    renderAt(<LoginPage demoAccount={null} />, '/login');
    fireEvent.click(screen.getByRole('button', { name: button }));
    await waitFor(() => expect(where()).toBe('/'));
    expect(auth[operation]).toHaveBeenCalled();
  });

  it('links to the sign-up view', () => {
    renderAt(<LoginPage demoAccount={null} />, '/login');
    expect(screen.getByRole('link', { name: 'Sign up' }).getAttribute('href')).toBe('/signup');
  });

  describe('quick demo', () => {
    it('is hidden when the deployment sets no demo account', () => {
      renderAt(<LoginPage demoAccount={null} />, '/login');
      expect(screen.queryByText('Quick Demo (click to use):')).toBeNull();
    });

    it('signs in directly once the account exists, after filling the fields', async () => {
      renderAt(<LoginPage demoAccount={demo} />, '/login');
      expect(screen.getByText('Password: demo-pass')).toBeTruthy();
      fireEvent.click(screen.getByRole('button', { name: 'Dana Demo (IC)' }));
      await waitFor(() => expect(where()).toBe('/'));
      expect(auth.login).toHaveBeenCalledWith('demo@example.org', 'demo-pass');
      expect(auth.signup).not.toHaveBeenCalled();
    });

    it.each(['auth/invalid-credential', 'auth/user-not-found'])(
      'creates the Idea Contributor account on first use (%s)',
      async (code) => {
        useFakeAuth({ login: vi.fn(() => Promise.reject(new AuthError(code, ''))) });
        renderAt(<LoginPage demoAccount={demo} />, '/login');
        fireEvent.click(screen.getByRole('button', { name: 'Dana Demo (IC)' }));
        await waitFor(() => expect(where()).toBe('/'));
        expect(auth.signup).toHaveBeenCalledWith('demo@example.org', 'demo-pass', 'Dana Demo', 'ic');
      },
    );

    it.each([
      [
        'the account cannot be created',
        { code: 'auth/invalid-credential', signupFails: true },
        'Failed to create demo account. It might already exist with a different password.',
      ],
      ['sign-in fails otherwise', { code: 'auth/too-many-requests', signupFails: false }, 'An unexpected error occurred during login.'],
    ])('says so when %s', async (_case, { code, signupFails }, message) => {
      useFakeAuth({
        login: vi.fn(() => Promise.reject(new AuthError(code, ''))),
        signup: vi.fn(() =>
          signupFails ? Promise.reject(new AuthError('auth/email-already-in-use', '')) : Promise.resolve(credential),
        ),
      });
      renderAt(<LoginPage demoAccount={demo} />, '/login');
      fireEvent.click(screen.getByRole('button', { name: 'Dana Demo (IC)' }));
      expect((await screen.findByRole('alert')).textContent).toBe(message);
      expect(where()).toBe('/login');
      expect(screen.getByPlaceholderText<HTMLInputElement>('Email address').value).toBe('demo@example.org');
    });
  });
});
