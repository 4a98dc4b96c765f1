/**
 * Notifications and collaboration proposals. The server writes almost every notification as
 * part of the change it announces; a caller may add only a team-chat mention (the server builds
 * its text) or, as an administrator, an announcement.
 */
import type { CollaborationProposal, ProposalAnswer } from '../types/collaborationProposal';
import type { NotificationType } from '../vocabulary.generated';
import * as operations from './operations.generated';

export { markAllNotificationsAsRead, markNotificationAsRead } from '../notifications/notificationOperations';

/** Stores the notification (queueing its push) and returns its id. */
export function addNotification(
  userId: string,
  actorId: string,
  type: NotificationType,
  message: string,
  link: string,
  extraData?: Record<string, unknown>,
): Promise<string> {
  return operations.addNotification({ userId, actorId, type, message, link, extraData });
}

export async function proposeCollaboration(
  fromIdeaId: string,
  toIdeaId: string,
  proposerId: string,
  message: string,
): Promise<void> {
  await operations.proposeCollaboration({ fromIdeaId, toIdeaId, proposerId, message });
}

export async function updateProposalStatus(proposalId: string, status: ProposalAnswer, userId: string): Promise<void> {
  await operations.updateProposalStatus({ proposalId, status, userId });
}

export async function followUpOnProposal(proposalId: string, message: string, userId: string): Promise<void> {
  await operations.followUpOnProposal({ proposalId, message, userId });
}

export function findPendingProposalsForIdea(ideaId: string): Promise<CollaborationProposal[]> {
  return operations.findPendingProposalsForIdea({ ideaId });
}

export function findProposalsFromIdea(ideaId: string): Promise<CollaborationProposal[]> {
  return operations.findProposalsFromIdea({ ideaId });
}

export function findUserProposalsForIdea(ideaId: string, proposingIcId: string): Promise<CollaborationProposal[]> {
  return operations.findUserProposalsForIdea({ ideaId, proposingIcId });
}

/** The first pending proposal from one idea to the other, or null: checked before proposing again. */
export async function findPendingProposalBetween(
  fromIdeaId: string,
  toIdeaId: string,
): Promise<CollaborationProposal | null> {
  return (await operations.findPendingProposalBetween({ fromIdeaId, toIdeaId })) ?? null;
}
