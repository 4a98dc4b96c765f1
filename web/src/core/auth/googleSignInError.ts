import { errorCode } from '../errorDetail';

/** Messages shown for the Google sign-in failures a user can act on, by the server's code. */
export const GOOGLE_SIGN_IN_MESSAGES: Readonly<Record<string, string>> = {
  'auth/unauthorized-domain': 'This domain is not authorized for Google Sign-In. Please contact support.',
  'auth/popup-blocked': 'Popup was blocked by your browser. Please allow popups for this site and try again.',
  'auth/popup-closed-by-user': 'Sign-in popup was closed. Please try again.',
  'auth/operation-not-allowed': 'Google Sign-In is not enabled. Please contact support.',
};

/** The error to raise for a failed Google sign-in: a new one with the table's message, else the original. */
export function googleSignInError(error: unknown): unknown {
  const code = errorCode(error);
  const message = code !== undefined && Object.hasOwn(GOOGLE_SIGN_IN_MESSAGES, code) ? GOOGLE_SIGN_IN_MESSAGES[code] : undefined;
  return message === undefined ? error : new Error(message);
}
