/**
 * Writes below an idea: public comments, the team chat's pin, stars, reactions and typing
 * indicator, and the resource library. Comments earn their points and notify the idea's
 * contributor on the server.
 */
import { reportError } from '../errorReporting';
import type { ResourceInput, ResourceUpdate } from '../types/discussion';
import { callOperation } from './callOperation';

export async function addComment(
  ideaId: string,
  userId: string,
  userDisplayName: string,
  userAvatarUrl: string,
  text: string,
): Promise<void> {
  await callOperation<unknown>('addComment', { ideaId, userId, userDisplayName, userAvatarUrl, text });
}

/** Pins the message, or unpins with null; a given user id also logs the pin in the activity feed. */
export async function setPinnedMessage(ideaId: string, messageId: string | null, userId?: string): Promise<void> {
  await callOperation<unknown>('setPinnedMessage', { ideaId, messageId, userId });
}

export async function toggleMessageStar(ideaId: string, messageId: string, userId: string): Promise<void> {
  await callOperation<unknown>('toggleMessageStar', { ideaId, messageId, userId });
}

export async function toggleMessageReaction(ideaId: string, messageId: string, emoji: string, userId: string): Promise<void> {
  await callOperation<unknown>('toggleMessageReaction', { ideaId, messageId, emoji, userId });
}

/** Marks the user as typing; a failure is reported and never reaches the chat. */
export async function setTypingStatus(ideaId: string, userId: string, displayName: string): Promise<void> {
  try {
    await callOperation<unknown>('setTypingStatus', { ideaId, userId, displayName });
  } catch (error) {
    reportError(error, { component: 'firestoreService', function: 'setTypingStatus' });
  }
}

/** Clears the typing mark; failures are ignored. */
export async function clearTypingStatus(ideaId: string, userId: string): Promise<void> {
  try {
    await callOperation<unknown>('clearTypingStatus', { ideaId, userId });
  } catch {
    // The mark goes stale on its own; nothing to tell the user.
  }
}

/** Adds the resource (empty fields left out) and returns its id. */
export function addResource(ideaId: string, resource: ResourceInput): Promise<string> {
  return callOperation<string>('addResource', { ideaId, resource });
}

export async function updateResource(ideaId: string, resourceId: string, fields: ResourceUpdate): Promise<void> {
  await callOperation<unknown>('updateResource', { ideaId, resourceId, fields });
}

export async function deleteResource(ideaId: string, resourceId: string): Promise<void> {
  await callOperation<unknown>('deleteResource', { ideaId, resourceId });
}

export async function toggleResourceUpvote(ideaId: string, resourceId: string, userId: string): Promise<void> {
  await callOperation<unknown>('toggleResourceUpvote', { ideaId, resourceId, userId });
}
