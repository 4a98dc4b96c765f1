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
import * as operations from './operations.generated';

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
  return retry(() => operations.publishIdea({ idea: removeUndefinedFields(fields), idempotencyKey }));
}

export function saveIdeaDraft(fields: IdeaInput, ownerId: string, draftId?: string): Promise<string> {
  return operations.saveIdeaDraft({ fields: removeUndefinedFields(fields), ownerId, draftId });
}

export async function updateIdea(ideaId: string, fields: IdeaInput): Promise<void> {
  await operations.updateIdea({ ideaId, fields: removeUndefinedFields(fields) });
}

export async function updateIdeaStatus(ideaId: string, status: IdeaStatus): Promise<void> {
  await operations.updateIdeaStatus({ ideaId, status });
}

export async function updateIdeaProgressStage(ideaId: string, stage: IdeaProgressStage): Promise<void> {
  await operations.updateIdeaProgressStage({ ideaId, stage });
}

export async function updateIdeaReport(ideaId: string, report: AIReport): Promise<void> {
  await operations.updateIdeaReport({ ideaId, report: JSON.parse(JSON.stringify(report)) as unknown });
}

export async function updateExecutionRoadmap(ideaId: string, roadmap: unknown): Promise<void> {
  await operations.updateExecutionRoadmap({ ideaId, roadmap: JSON.parse(JSON.stringify(roadmap ?? null)) as unknown });
}

export async function deleteIdea(ideaId: string): Promise<void> {
  await operations.deleteIdea({ ideaId });
}

export async function reportIdea(ideaId: string, userId: string): Promise<void> {
  await operations.reportIdea({ ideaId, userId });
}

export async function voteOnIdea(ideaId: string, userId: string, voteType: 'like' | 'dislike'): Promise<void> {
  await operations.voteOnIdea({ ideaId, userId, voteType });
}

export async function joinIdea(ideaId: string, userId: string): Promise<void> {
  await operations.joinIdea({ ideaId, userId });
}

export async function requestToJoinIdea(ideaId: string, userId: string): Promise<void> {
  await operations.requestToJoinIdea({ ideaId, userId });
}

export async function leaveIdea(ideaId: string, userId: string): Promise<void> {
  await operations.leaveIdea({ ideaId, userId });
}

export async function approveJoinRequest(ideaId: string, requesterId: string, approverId: string): Promise<void> {
  await operations.approveJoinRequest({ ideaId, requesterId, approverId });
}

export async function declineJoinRequest(ideaId: string, requesterId: string): Promise<void> {
  await operations.declineJoinRequest({ ideaId, requesterId });
}

export async function inviteToIdea(ideaId: string, inviteeId: string, inviterId: string, message?: string): Promise<void> {
  await operations.inviteToIdea({ ideaId, inviteeId, inviterId, message });
}

export async function acceptInvitation(ideaId: string, userId: string): Promise<void> {
  await operations.acceptInvitation({ ideaId, userId });
}

export async function declineInvitation(ideaId: string, userId: string): Promise<void> {
  await operations.declineInvitation({ ideaId, userId });
}

export async function saveIcPlan(
  ideaId: string,
  plan: Partial<ICPlan>,
  propose: boolean,
  ideaTitle: string,
  teamMemberIds: string[],
  proposerId: string,
): Promise<number> {
  const saved = await operations.saveIcPlan({
    ideaId,
    plan: JSON.parse(JSON.stringify(plan)) as Partial<ICPlan>,
    propose,
    ideaTitle,
    teamMemberIds,
    proposerId,
  });
  // The revision the plan now has; the next save names it.
  return saved.revision;
}

export async function voteOnPlan(ideaId: string, userId: string, vote: 'approve' | 'reject', reason = ''): Promise<void> {
  await operations.voteOnPlan({ ideaId, userId, vote, reason });
}

// ---------------------------------------------------------------------------------------------
// Tasks and notifications (added below by their module).

export * from './taskService';
export * from './notificationService';
export * from './discussionService';
export { getXpForLevel } from './experience';
