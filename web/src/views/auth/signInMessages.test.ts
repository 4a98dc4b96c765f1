import { describe, expect, it } from 'vitest';
import { AuthError } from '../../core/auth/AuthError';
import { googleErrorMessage, resetErrorMessage, signupErrorMessage } from './signInMessages';
import { signupFormError } from './signupValidation';

describe('googleErrorMessage', () => {
  it('shows the failure’s own message when it has one', () => {
    expect(googleErrorMessage(new Error('Sign-in popup was closed. Please try again.'))).toBe(
      'Sign-in popup was closed. Please try again.',
    );
  });

  it.each([
    [
      'auth/unauthorized-domain',
      "Google Sign-In is not enabled for this domain. Please check the auth.google.issuer, auth.google.client_id and auth.google.client_secret settings in the server's configuration file.",
    ],
    ['auth/popup-blocked', 'Popup was blocked. Please allow popups for this site and try again.'],
    ['auth/popup-closed-by-user', 'Sign-in was cancelled. Please try again.'],
    [
      'auth/operation-not-allowed',
      "Google Sign-In is not enabled. Please set auth.google.issuer, auth.google.client_id and auth.google.client_secret in the server's configuration file.",
    ],
    ['auth/internal-error', 'Failed to sign in with Google. Please try again.'],
  ])('falls back by code %s only without a message', (code, message) => {
    expect(googleErrorMessage(new AuthError(code, ''))).toBe(message);
    expect(googleErrorMessage({ code })).toBe(message);
  });
});

describe('signupErrorMessage and resetErrorMessage', () => {
  it.each([
    ['auth/email-already-in-use', 'This email is already registered.'],
    ['auth/weak-password', 'Password should be at least 6 characters.'],
    ['auth/invalid-email', 'Failed to create an account. Please try again.'],
  ])('sign-up %s', (code, message) => {
    expect(signupErrorMessage(new AuthError(code, 'server text'))).toBe(message);
  });

  it.each([
    ['auth/user-not-found', 'No account found with this email address.'],
    ['auth/invalid-email', 'No account found with this email address.'],
    ['auth/network-request-failed', 'An error occurred. Please try again.'],
  ])('reset %s', (code, message) => {
    expect(resetErrorMessage(new AuthError(code, 'server text'))).toBe(message);
  });
});

describe('signupFormError', () => {
  const thirtyOne = 'x'.repeat(31);
  it.each([
    ['one character', 'A', 'secret1', 'secret1', 'Display name must be between 2 and 30 characters.'],
    ['31 characters', thirtyOne, 'secret1', 'secret1', 'Display name must be between 2 and 30 characters.'],
    ['two characters inside spaces', '  Al  ', 'secret1', 'secret1', null],
    ['30 characters', 'x'.repeat(30), 'secret1', 'secret1', null],
    ['spaces only', '     ', 'a', 'a', 'Display name must be between 2 and 30 characters.'],
    // The mismatch is caught even for a password the server would find too short.
    ['mismatched short passwords', 'Ada', 'abc', 'abd', 'Passwords do not match.'],
    ['the name checked before the passwords', 'A', 'abc', 'abd', 'Display name must be between 2 and 30 characters.'],
  ])('%s', (_case, name, password, confirmation, expected) => {
    expect(signupFormError(name, password, confirmation)).toBe(expected);
  });
});
