import type { UserProfileData, UserRole } from '../types/user';
import * as operations from './operations.generated';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Profile fields the caller may change on their own profile; the server keeps its own list. */
export type ProfileFieldUpdate = Partial<UserProfileData>;

/**
 * Updates the caller's own profile; the server adds the name-change history, `lastProfileUpdate`
 * and the search keywords, enforces the weekly name-change limit and answers with every field written.
 */
export async function updateCurrentUserOnServer(fields: ProfileFieldUpdate): Promise<ProfileFieldUpdate> {
  // The operation takes the fields themselves as its argument and answers with every field written.
  const result = await operations.updateCurrentUser(fields);
  return (isRecord(result) ? result : {}) as ProfileFieldUpdate;
}

/** Sets the caller's role; the server regenerates the avatar from the account's e-mail. */
export function setRoleOnServer(role: UserRole): Promise<{ role: UserRole; avatarUrl: string }> {
  return operations.setRole({ role });
}

/** Stamps the caller's `lastActiveAt` with the current time. */
export async function updateLastActiveAt(): Promise<void> {
  await operations.updateLastActiveAt();
}
