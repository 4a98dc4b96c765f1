/**
 * The idea page's actions: each ends in one toast, and each failure is reported under the
 * page's name with the handler's name. Confirmations are opened by the page and closed here
 * when their action ends.
 */
import { useCallback, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { reportError } from '../../../core/errorReporting';
import {
  acceptInvitation,
  declineInvitation,
  deleteIdea,
  followUpOnProposal,
  leaveIdea,
  proposeCollaboration,
  reportIdea,
  updateIdea,
  updateIdeaProgressStage,
  updateIdeaStatus,
} from '../../../core/services/firestoreService';
import { useToast } from '../../../core/toast/ToastContext';
import type { Idea, IdeaInput } from '../../../core/types/idea';
import type { IdeaProgressStage } from '../../../core/vocabulary';
import { leaveWaitHours, withMatchingVisibility } from './ideaPageRules';

export type Confirmation = 'archive' | 'report' | 'leave' | 'delete';

const COMPONENT = 'IdeaDetailPage';

function messageOf(error: unknown): string | null {
  return error instanceof Error && error.message.trim() !== '' ? error.message : null;
}

/**
 * @param idea the page's copy of the idea (actions do nothing without one)
 * @param uid the viewer's account id, empty when signed out
 * @param now the clock, replaceable for tests of the leave wait
 */
export function useIdeaActions(idea: Idea | null, uid: string, now: () => number = Date.now) {
  const { addToast } = useToast();
  const navigate = useNavigate();
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const [busy, setBusy] = useState<Confirmation | null>(null);
  const [isCollaborationOpen, setCollaborationOpen] = useState(false);
  const [isEditOpen, setEditOpen] = useState(false);
  // Lives only as long as the page: a retry after a failed leave on the same page waits.
  const lastLeaveAttempt = useRef<number | null>(null);

  const fail = useCallback(
    (error: unknown, fn: string, toast: string) => {
      reportError(error, { component: COMPONENT, function: fn, context: { ideaId: idea?.id } });
      addToast(toast, 'error');
    },
    [addToast, idea?.id],
  );

  const closeConfirmation = useCallback(() => setConfirmation(null), []);

  const handleProgressStageChange = async (stage: IdeaProgressStage) => {
    if (idea === null) return;
    try {
      await updateIdeaProgressStage(idea.id, stage);
      addToast('Idea stage updated.', 'info');
    } catch (error) {
      fail(error, 'handleProgressStageChange', 'Failed to update stage.');
    }
  };

  const handleSaveChangesToIdea = async (fields: IdeaInput) => {
    if (idea === null) return;
    try {
      await updateIdea(idea.id, withMatchingVisibility(fields));
      setEditOpen(false);
      addToast('Idea details updated!', 'success');
    } catch (error) {
      fail(error, 'handleSaveChangesToIdea', 'Failed to save changes.');
    }
  };

  const handleArchiveIdea = async () => {
    if (idea === null) return;
    try {
      await updateIdeaStatus(idea.id, 'archived');
      addToast('Idea has been archived.', 'info');
      navigate('/');
    } catch (error) {
      fail(error, 'handleArchiveIdea', 'Failed to archive idea.');
    } finally {
      setConfirmation(null);
    }
  };

  const handleDeleteIdea = async () => {
    if (idea === null) return;
    setBusy('delete');
    try {
      await deleteIdea(idea.id);
      addToast('Idea has been permanently deleted.', 'info');
      navigate('/');
    } catch (error) {
      fail(error, 'handleDeleteIdea', 'Failed to delete idea.');
    } finally {
      setBusy(null);
      setConfirmation(null);
    }
  };

  const handleLeaveIdea = async () => {
    if (idea === null || uid === '') return;
    const waitHours = leaveWaitHours(lastLeaveAttempt.current, now());
    if (waitHours > 0) {
      addToast(`Please wait ${waitHours} more hour(s) before leaving again.`, 'error');
      setConfirmation(null);
      return;
    }
    lastLeaveAttempt.current = now();
    setBusy('leave');
    try {
      await leaveIdea(idea.id, uid);
      addToast('You have left the idea.', 'success');
      setConfirmation(null);
      navigate('/');
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'handleLeaveIdea', context: { ideaId: idea.id } });
      addToast(messageOf(error) ?? 'Failed to leave idea.', 'error');
      setConfirmation(null);
    } finally {
      setBusy(null);
    }
  };

  const handleReportIdea = async () => {
    if (idea === null || uid === '') return;
    setBusy('report');
    try {
      await reportIdea(idea.id, uid);
      addToast('Thank you. This idea has been reported.', 'success');
    } catch (error) {
      fail(error, 'handleReportIdea', 'Failed to report idea.');
    } finally {
      setBusy(null);
      setConfirmation(null);
    }
  };

  const handleAcceptInvitation = async () => {
    if (idea === null || uid === '') return;
    try {
      await acceptInvitation(idea.id, uid);
      addToast(`Welcome to the team for "${idea.title}"!`, 'success');
      navigate(`/idea/${idea.id}/onboard`);
    } catch (error) {
      fail(error, 'handleAcceptInvitation', 'Failed to accept invitation.');
    }
  };

  const handleDeclineInvitation = async () => {
    if (idea === null || uid === '') return;
    try {
      await declineInvitation(idea.id, uid);
      addToast('You have declined the invitation.', 'info');
    } catch (error) {
      fail(error, 'handleDeclineInvitation', 'Failed to decline invitation.');
    }
  };

  const handleSendCollaborationProposal = async (fromIdeaId: string, message: string) => {
    if (idea === null || uid === '' || message.trim() === '') return;
    try {
      await proposeCollaboration(fromIdeaId, idea.id, uid, message.trim());
      setCollaborationOpen(false);
      addToast('Collaboration proposal sent!', 'success');
    } catch (error) {
      fail(error, 'handleSendCollaborationProposal', 'Failed to send proposal.');
    }
  };

  const handleFollowUpOnProposal = async (proposalId: string, message: string) => {
    if (uid === '' || message.trim() === '') return;
    try {
      await followUpOnProposal(proposalId, message.trim(), uid);
      setCollaborationOpen(false);
      addToast('Follow-up message sent!', 'success');
    } catch (error) {
      fail(error, 'handleFollowUpOnProposal', 'Failed to send follow-up.');
    }
  };

  return {
    confirmation,
    openConfirmation: setConfirmation,
    closeConfirmation,
    busy,
    isCollaborationOpen,
    setCollaborationOpen,
    isEditOpen,
    setEditOpen,
    handleProgressStageChange,
    handleSaveChangesToIdea,
    handleArchiveIdea,
    handleDeleteIdea,
    handleLeaveIdea,
    handleReportIdea,
    handleAcceptInvitation,
    handleDeclineInvitation,
    handleSendCollaborationProposal,
    handleFollowUpOnProposal,
  };
}

export type IdeaActions = ReturnType<typeof useIdeaActions>;
