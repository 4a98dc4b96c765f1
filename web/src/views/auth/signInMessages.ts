import { errorCode, errorMessage } from '../../core/errorDetail';

export const DEFAULT_SIGN_IN_MESSAGE = 'An unexpected error occurred. Please try again later.';

const LOGIN_MESSAGES: Readonly<Record<string, string>> = {
  'auth/invalid-credential': 'Invalid email or password. Please double-check and try again.',
  'auth/too-many-requests':
    'Access to this account has been temporarily disabled due to many failed login attempts. Please try again later or reset your password.',
  'auth/account-suspended': 'This account has been suspended. Please contact an administrator.',
};

const GOOGLE_FALLBACK_MESSAGES: Readonly<Record<string, string>> = {
  'auth/unauthorized-domain':
    "Google Sign-In is not enabled for this domain. Please check the auth.google.issuer, auth.google.client_id and auth.google.client_secret settings in the server's configuration file.",
  'auth/popup-blocked': 'Popup was blocked. Please allow popups for this site and try again.',
  'auth/popup-closed-by-user': 'Sign-in was cancelled. Please try again.',
  'auth/operation-not-allowed':
    "Google Sign-In is not enabled. Please set auth.google.issuer, auth.google.client_id and auth.google.client_secret in the server's configuration file.",
};

const SIGNUP_MESSAGES: Readonly<Record<string, string>> = {
  'auth/email-already-in-use': 'This email is already registered.',
  'auth/weak-password': 'Password should be at least 6 characters.',
};

export const GUEST_SIGN_IN_FAILED = 'Failed to sign in as a guest. Please try again.';
export const DEMO_SIGNUP_FAILED = 'Failed to create demo account. It might already exist with a different password.';
export const DEMO_LOGIN_FAILED = 'An unexpected error occurred during login.';
export const RESET_LINK_SENT = 'Password reset link sent! Please check your email inbox (and spam folder).';

function lookup(table: Readonly<Record<string, string>>, code: string | undefined): string | undefined {
  return code !== undefined && Object.hasOwn(table, code) ? table[code] : undefined;
}

/** The line shown when signing in with e-mail and password fails. */
export function loginErrorMessage(error: unknown): string {
  return lookup(LOGIN_MESSAGES, errorCode(error)) ?? DEFAULT_SIGN_IN_MESSAGE;
}

/**
 * The line shown when Google sign-in fails: the failure's own message (the sign-in context has
 * already turned the known codes into messages), and only without one a text chosen by code.
 */
export function googleErrorMessage(error: unknown): string {
  const message = errorMessage(error);
  if (message !== undefined && message !== '') return message;
  return lookup(GOOGLE_FALLBACK_MESSAGES, errorCode(error)) ?? 'Failed to sign in with Google. Please try again.';
}

/** The line shown when creating an account fails. */
export function signupErrorMessage(error: unknown): string {
  return lookup(SIGNUP_MESSAGES, errorCode(error)) ?? 'Failed to create an account. Please try again.';
}

/** The line shown when a password-reset request fails. */
export function resetErrorMessage(error: unknown): string {
  const code = errorCode(error);
  return code === 'auth/user-not-found' || code === 'auth/invalid-email'
    ? 'No account found with this email address.'
    : 'An error occurred. Please try again.';
}

/** Sign-in failures after which the quick demo creates its account instead. */
export function demoAccountMissing(error: unknown): boolean {
  const code = errorCode(error);
  return code === 'auth/invalid-credential' || code === 'auth/user-not-found';
}
