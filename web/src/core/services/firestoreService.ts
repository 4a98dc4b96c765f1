/**
 * The data-access layer. Reads are queries of the store library (checked by the server's read
 * rules); every write is a named server operation, so these functions keep the names,
 * arguments and results the views expect and raise the server's messages.
 */
import type { ICPlan, Idea, IdeaInput } from '../types/idea';
import type { AIReport } from '../types/aiReport';
import { randomId } from '../utils/randomId';
import { retry } from '../utils/retry';
import type { IdeaProgressStage, IdeaStatus } from '../vocabulary';
import { callOperation } from './callOperation';

// ---------------------------------------------------------------------------------------------
// Ideas

export * from './ideaReads';

/** A copy without the fields whose value is undefined. */
export function removeUndefinedFields<T extends Record<string, unknown>>(record: T): Partial<T> {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as Partial<T>;
}

/**
 * Publishes a new idea. Repeated on network failures with one idempotency key, so a retry after
 * the server stored the idea returns that idea instead of writing a second one.
 */
export function publishIdea(idea: IdeaInput & { id?: string }): Promise<Idea> {
  const { id: _ignored, ...fields } = idea;
  const idempotencyKey = randomId();
  return retry(() => callOperation<Idea>('publishIdea', { idea: removeUndefinedFields(fields), idempotencyKey }));
}

export function saveIdeaDraft(fields: IdeaInput, ownerId: string, draftId?: string): Promise<string> {
  return callOperation<string>('saveIdeaDraft', { fields: removeUndefinedFields(fields), ownerId, draftId });
}

export async function updateIdea(ideaId: string, fields: IdeaInput): Promise<void> {
  await callOperation('updateIdea', { ideaId, fields: removeUndefinedFields(fields) });
}

export async function updateIdeaStatus(ideaId: string, status: IdeaStatus): Promise<void> {
  await callOperation('updateIdeaStatus', { ideaId, status });
}

export async function updateIdeaProgressStage(ideaId: string, stage: IdeaProgressStage): Promise<void> {
  await callOperation('updateIdeaProgressStage', { ideaId, stage });
}

export async function updateIdeaReport(ideaId: string, report: AIReport): Promise<void> {
  await callOperation('updateIdeaReport', { ideaId, report: JSON.parse(JSON.stringify(report)) as unknown });
}

export async function updateExecutionRoadmap(ideaId: string, roadmap: unknown): Promise<void> {
  await callOperation('updateExecutionRoadmap', { ideaId, roadmap: JSON.parse(JSON.stringify(roadmap ?? null)) as unknown });
}

export async function deleteIdea(ideaId: string): Promise<void> {
  await callOperation('deleteIdea', { ideaId });
}

export async function reportIdea(ideaId: string, userId: string): Promise<void> {
  await callOperation('reportIdea', { ideaId, userId });
}

export async function voteOnIdea(ideaId: string, userId: string, voteType: 'like' | 'dislike'): Promise<void> {
  await callOperation('voteOnIdea', { ideaId, userId, voteType });
}

export async function joinIdea(ideaId: string, userId: string): Promise<void> {
  await callOperation('joinIdea', { ideaId, userId });
}

export async function requestToJoinIdea(ideaId: string, userId: string): Promise<void> {
  await callOperation('requestToJoinIdea', { ideaId, userId });
}

export async function leaveIdea(ideaId: string, userId: string): Promise<void> {
  await callOperation('leaveIdea', { ideaId, userId });
}

export async function approveJoinRequest(ideaId: string, requesterId: string, approverId: string): Promise<void> {
  await callOperation('approveJoinRequest', { ideaId, requesterId, approverId });
}

export async function declineJoinRequest(ideaId: string, requesterId: string): Promise<void> {
  await callOperation('declineJoinRequest', { ideaId, requesterId });
}

export async function inviteToIdea(ideaId: string, inviteeId: string, inviterId: string, message?: string): Promise<void> {
  await callOperation('inviteToIdea', { ideaId, inviteeId, inviterId, message });
}

export async function acceptInvitation(ideaId: string, userId: string): Promise<void> {
  await callOperation('acceptInvitation', { ideaId, userId });
}

export async function declineInvitation(ideaId: string, userId: string): Promise<void> {
  await callOperation('declineInvitation', { ideaId, userId });
}

export async function saveIcPlan(
  ideaId: string,
  plan: Partial<ICPlan>,
  propose: boolean,
  ideaTitle: string,
  teamMemberIds: string[],
  proposerId: string,
): Promise<void> {
  await callOperation('saveIcPlan', {
    ideaId,
    plan: JSON.parse(JSON.stringify(plan)) as unknown,
    propose,
    ideaTitle,
    teamMemberIds,
    proposerId,
  });
}

export async function voteOnPlan(ideaId: string, userId: string, vote: 'approve' | 'reject', reason = ''): Promise<void> {
  await callOperation('voteOnPlan', { ideaId, userId, vote, reason });
}

// ---------------------------------------------------------------------------------------------
// Tasks and notifications (added below by their module).

export * from './taskService';
export * from './notificationService';
export * from './discussionService';
export { getXpForLevel } from './experience';
