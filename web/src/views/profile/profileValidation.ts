import { displayNameLengthOk } from '../auth/signupValidation';

export const DISPLAY_NAME_ERROR = 'Display name must be between 2 and 30 characters.';
export const USERNAME_RULE_ERROR =
  'Username must be 3-20 characters long and can only contain letters, numbers, and underscores.';
export const USERNAME_TAKEN_ERROR = 'This username is already taken. Please choose another.';

/** Letters, digits and underscores only; no hyphens on this page. */
const USERNAME = /^[A-Za-z0-9_]{3,20}$/;

export interface ProfileFieldErrors {
  displayName?: string;
  username?: string;
}

/**
 * The checks that need no server: a non-empty display name must trim to 2 to 30 characters, and a
 * non-empty username (trimmed) must follow the rule. An empty display name is left to the field's
 * own required check.
 */
export function profileFieldErrors(displayName: string, username: string): ProfileFieldErrors {
  const errors: ProfileFieldErrors = {};
  if (displayName !== '' && !displayNameLengthOk(displayName)) errors.displayName = DISPLAY_NAME_ERROR;
  const handle = username.trim();
  if (handle !== '' && !USERNAME.test(handle)) errors.username = USERNAME_RULE_ERROR;
  return errors;
}

/**
 * Whether this username may be taken by `userId`: an unchanged one always may; a new one only when
 * nobody else has exactly this text (letter case counts).
 */
export async function usernameAvailable(
  username: string,
  storedUsername: string | undefined,
  userId: string,
  findByUsername: (username: string) => Promise<{ id: string } | null>,
): Promise<boolean> {
  if (username === '' || username === (storedUsername ?? '')) return true;
  const owner = await findByUsername(username);
  return owner === null || owner.id === userId;
}

export { isWebAddress } from '../../core/utils/webAddress';
