export const DISPLAY_NAME_LENGTH_MESSAGE = 'Display name must be between 2 and 30 characters.';
export const PASSWORD_MISMATCH_MESSAGE = 'Passwords do not match.';

/** Whether a display name, once trimmed, has the allowed 2 to 30 characters. */
export function displayNameLengthOk(displayName: string): boolean {
  const length = displayName.trim().length;
  return length >= 2 && length <= 30;
}

/**
 * The first reason a sign-up form cannot be sent, checked in this order, or null.
 * The password's own length is left to the server, which answers "auth/weak-password".
 */
export function signupFormError(displayName: string, password: string, confirmPassword: string): string | null {
  if (!displayNameLengthOk(displayName)) return DISPLAY_NAME_LENGTH_MESSAGE;
  if (password !== confirmPassword) return PASSWORD_MISMATCH_MESSAGE;
  return null;
}
