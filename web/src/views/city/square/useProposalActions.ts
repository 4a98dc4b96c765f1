/**
 * The square's proposal steps: proposing from one of the viewer's ideas, following up on a
 * pending one, and the owner's answer. Each failure is reported under the step's name and toasted.
 */
import { useCallback, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { followUpOnProposal, proposeCollaboration, updateProposalStatus } from '../../../core/services/notificationService';
import { useToast } from '../../../core/toast/ToastContext';
import type { CollaborationProposal, ProposalAnswer } from '../../../core/types/collaborationProposal';

export function useProposalActions(ideaId: string | undefined, userId: string | null) {
  const { addToast } = useToast();
  const [isDialogOpen, setDialogOpen] = useState(false);
  const [answeringId, setAnsweringId] = useState<string | null>(null);
  // Answered cards leave the Incoming list at once; a decline does not change the idea, so the
  // loader would not re-read the list for it.
  const [answeredIds, setAnsweredIds] = useState<ReadonlySet<string>>(new Set());

  const fail = useCallback(
    (error: unknown, step: string, toast: string) => {
      reportError(error, { component: 'PublicSquarePage', function: step, context: { ideaId } });
      addToast(toast, 'error');
    },
    [addToast, ideaId],
  );

  const handleSendCollaborationProposal = async (fromIdeaId: string, message: string) => {
    if (ideaId === undefined || ideaId === '' || userId === null || fromIdeaId === '' || message.trim() === '') return;
    try {
      await proposeCollaboration(fromIdeaId, ideaId, userId, message.trim());
      setDialogOpen(false);
      addToast('Collaboration proposal sent!', 'success');
    } catch (error) {
      fail(error, 'handleSendCollaborationProposal', 'Failed to send proposal.');
    }
  };

  const handleFollowUpOnProposal = async (proposalId: string, message: string) => {
    if (userId === null || proposalId === '' || message.trim() === '') return;
    try {
      await followUpOnProposal(proposalId, message.trim(), userId);
      setDialogOpen(false);
      addToast('Follow-up message sent!', 'success');
    } catch (error) {
      fail(error, 'handleFollowUpOnProposal', 'Failed to send follow-up.');
    }
  };

  const handleProposalResponse = async (proposal: CollaborationProposal, status: ProposalAnswer) => {
    if (userId === null || ideaId === undefined || ideaId === '' || answeringId !== null) return;
    setAnsweringId(proposal.id);
    try {
      await updateProposalStatus(proposal.id, status, userId);
      setAnsweredIds((current) => new Set(current).add(proposal.id));
      addToast(`Proposal ${status}.`, 'info');
    } catch (error) {
      fail(error, 'handleProposalResponse', 'Failed to respond to proposal.');
    } finally {
      setAnsweringId(null);
    }
  };

  return {
    isDialogOpen,
    setDialogOpen,
    answeringId,
    answeredIds,
    handleSendCollaborationProposal,
    handleFollowUpOnProposal,
    handleProposalResponse,
  };
}
