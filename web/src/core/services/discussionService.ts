/**
 * Writes below an idea: public comments, the team chat's pin, stars, reactions and typing
 * indicator, and the resource library. Comments earn their points and notify the idea's
 * contributor on the server.
 */
import { reportError } from '../errorReporting';
import type { ResourceInput, ResourceUpdate } from '../types/discussion';
import * as operations from './operations.generated';

export async function addComment(
  ideaId: string,
  userId: string,
  userDisplayName: string,
  userAvatarUrl: string,
  text: string,
): Promise<void> {
  await operations.addComment({ ideaId, userId, userDisplayName, userAvatarUrl, text });
}

/** Pins the message, or unpins with null; a given user id also logs the pin in the activity feed. */
export async function setPinnedMessage(ideaId: string, messageId: string | null, userId?: string): Promise<void> {
  await operations.setPinnedMessage({ ideaId, messageId, userId });
}

export async function toggleMessageStar(ideaId: string, messageId: string, userId: string): Promise<void> {
  await operations.toggleMessageStar({ ideaId, messageId, userId });
}

export async function toggleMessageReaction(ideaId: string, messageId: string, emoji: string, userId: string): Promise<void> {
  await operations.toggleMessageReaction({ ideaId, messageId, emoji, userId });
}

/** Marks the user as typing; a failure is reported and never reaches the chat. */
export async function setTypingStatus(ideaId: string, userId: string, displayName: string): Promise<void> {
  try {
    await operations.setTypingStatus({ ideaId, userId, displayName });
  } catch (error) {
    reportError(error, { component: 'firestoreService', function: 'setTypingStatus' });
  }
}

/** Clears the typing mark; failures are ignored. */
export async function clearTypingStatus(ideaId: string, userId: string): Promise<void> {
  try {
    await operations.clearTypingStatus({ ideaId, userId });
  } catch {
    // The mark goes stale on its own; nothing to tell the user.
  }
}

/** Adds the resource (empty fields left out) and returns its id. */
export function addResource(ideaId: string, resource: ResourceInput): Promise<string> {
  return operations.addResource({ ideaId, resource });
}

export async function updateResource(ideaId: string, resourceId: string, fields: ResourceUpdate): Promise<void> {
  await operations.updateResource({ ideaId, resourceId, fields });
}

export async function deleteResource(ideaId: string, resourceId: string): Promise<void> {
  await operations.deleteResource({ ideaId, resourceId });
}

/** Deletes the named resources in one server write, all or none; answers how many were removed. */
export function deleteResources(ideaId: string, resourceIds: string[]): Promise<number> {
  return operations.deleteResources({ ideaId, resourceIds });
}

export async function toggleResourceUpvote(ideaId: string, resourceId: string, userId: string): Promise<void> {
  await operations.toggleResourceUpvote({ ideaId, resourceId, userId });
}
