import { useEffect, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { findIdeasByIcId } from '../../../core/services/firestoreService';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { DialogActions } from '../../frame/DialogActions';
import { Modal } from '../../frame/Modal';
import { IdeaSummary } from './IdeaSummary';
import { formatCountdown, usePendingProposal } from './usePendingProposal';

type TargetIdea = Pick<Idea, 'id' | 'title' | 'progressStage' | 'skillsRequired'>;

export interface CollaborationModalProps {
  isOpen: boolean;
  onClose: () => void;
  currentUser: UserProfile | null;
  targetIdea: TargetIdea;
  /** The host proposes, closes the dialog and toasts; it ignores a blank message. */
  onSendProposal: (fromIdeaId: string, message: string) => Promise<void>;
  /** The host follows up on the pending proposal, closes the dialog and toasts. */
  onSendFollowUp: (proposalId: string, message: string) => Promise<void>;
}

/**
 * The viewer's active ideas other than the target (an idea cannot collaborate with itself),
 * loaded each time the dialog opens; null while loading.
 */
function useActiveIdeas(isOpen: boolean, userId: string | null, targetId: string): Idea[] | null {
  const [ideas, setIdeas] = useState<Idea[] | null>(null);
  useEffect(() => {
    if (!isOpen) return undefined;
    if (userId === null) {
      setIdeas([]);
      return undefined;
    }
    let cancelled = false;
    setIdeas(null);
    findIdeasByIcId(userId)
      .then((found) => {
        if (!cancelled) setIdeas(found.filter((idea) => idea.status === 'active' && idea.id !== targetId));
      })
      .catch((error: unknown) => {
        if (cancelled) return;
        reportError(error, { component: 'CollaborationModal', function: 'findIdeasByIcId', context: { userId } });
        setIdeas([]);
      });
    return () => {
      cancelled = true;
    };
  }, [isOpen, userId, targetId]);
  return ideas;
}

/** Lets an Idea Contributor propose that one of their ideas and the target idea collaborate. */
export function CollaborationModal({ isOpen, onClose, currentUser, targetIdea, onSendProposal, onSendFollowUp }: CollaborationModalProps) {
  const activeIdeas = useActiveIdeas(isOpen, currentUser?.id ?? null, targetIdea.id);
  const [chosenId, setChosenId] = useState('');
  const [message, setMessage] = useState('');
  const [isSending, setIsSending] = useState(false);
  const pending = usePendingProposal(isOpen, chosenId, targetIdea.id);

  // Each load chooses the first active idea afresh.
  useEffect(() => {
    setChosenId(activeIdeas?.[0]?.id ?? '');
  }, [activeIdeas]);

  const chosenIdea = activeIdeas?.find((idea) => idea.id === chosenId);
  const hasIdeas = (activeIdeas?.length ?? 0) > 0;
  const canWrite = message.trim() !== '' && !isSending;

  const send = async (call: () => Promise<void>) => {
    setIsSending(true);
    try {
      await call();
      setMessage('');
    } catch (error) {
      // The hosts report and toast their own failures; this keeps the typed message for a retry.
      reportError(error, { component: 'CollaborationModal', function: 'handleSend' });
    } finally {
      setIsSending(false);
    }
  };

  let action;
  if (pending.proposal === null) {
    action = (
      <button
        type="button"
        disabled={!canWrite || chosenId === '' || !hasIdeas || pending.isChecking}
        onClick={() => void send(() => onSendProposal(chosenId, message))}
        className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white hover:bg-cyan-700 disabled:opacity-50"
      >
        {isSending ? 'Sending...' : 'Send Proposal'}
      </button>
    );
  } else if (pending.countdown > 0) {
    action = (
      <button type="button" disabled className="rounded-lg bg-gray-400 px-4 py-2 text-sm font-medium text-white opacity-70">
        Sent (Follow-up in {formatCountdown(pending.countdown)})
      </button>
    );
  } else {
    const proposalId = pending.proposal.id;
    action = (
      <button
        type="button"
        disabled={!canWrite}
        onClick={() => void send(() => onSendFollowUp(proposalId, message))}
        className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white hover:bg-cyan-700 disabled:opacity-50"
      >
        {isSending ? 'Sending...' : 'Send Follow-up'}
      </button>
    );
  }

  return (
    <Modal isOpen={isOpen} onClose={onClose} maxWidth="max-w-2xl">
      <h2 className="text-xl font-bold text-gray-900 dark:text-white">Propose Collaboration</h2>
      {activeIdeas === null ? (
        <p className="mt-4 text-sm text-gray-500 dark:text-gray-400">Loading your ideas...</p>
      ) : !hasIdeas ? (
        <div className="mt-4 rounded-lg bg-gray-50 p-4 text-center dark:bg-gray-700/50">
          <p className="font-medium text-gray-900 dark:text-white">No active ideas to propose from.</p>
          <p className="mt-1 text-sm text-gray-600 dark:text-gray-300">You need to have at least one active idea to propose a collaboration.</p>
        </div>
      ) : (
        <div className="mt-2 space-y-4">
          <p className="text-sm text-gray-600 dark:text-gray-300">
            Select one of your ideas and write a proposal to collaborate with &quot;{targetIdea.title}&quot;.
          </p>
          <label className="block text-sm font-medium text-gray-800 dark:text-gray-200">
            Collaborate with my idea:
            <select
              value={chosenId}
              onChange={(event) => setChosenId(event.target.value)}
              className="mt-1 block w-full rounded-lg border border-gray-300 p-2 dark:border-gray-600 dark:bg-gray-700 dark:text-white"
            >
              {activeIdeas.map((idea) => (
                <option key={idea.id} value={idea.id}>
                  {idea.title}
                </option>
              ))}
            </select>
          </label>
          <div className="grid grid-cols-2 gap-4">
            {chosenIdea !== undefined && <IdeaSummary heading="Your Idea" idea={chosenIdea} />}
            <IdeaSummary heading="Their Idea" idea={targetIdea} />
          </div>
          <label className="block text-sm font-medium text-gray-800 dark:text-gray-200">
            Proposal Message
            <textarea
              rows={3}
              value={message}
              onChange={(event) => setMessage(event.target.value)}
              placeholder="Explain why this collaboration would be beneficial..."
              className="mt-1 block w-full rounded-lg border border-gray-300 p-2 text-sm dark:border-gray-600 dark:bg-gray-700 dark:text-white"
            />
          </label>
        </div>
      )}
      <DialogActions onCancel={onClose} busy={isSending}>
        {action}
      </DialogActions>
    </Modal>
  );
}
