import { useEffect, useState } from 'react';
import { reportError } from '../../core/errorReporting';
import { findIdeasByIcId, inviteToIdea } from '../../core/services/firestoreService';
import { useToast } from '../../core/toast/ToastContext';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { DialogActions } from '../frame/DialogActions';
import { Modal } from '../frame/Modal';

export interface InviteToIdeaModalProps {
  person: UserProfile;
  /** The inviting Idea Contributor. */
  inviterId: string;
  onClose: () => void;
}

/** The viewer's active ideas the person is not yet a member of. */
export function invitableIdeas(ideas: readonly Idea[], personId: string): Idea[] {
  return ideas.filter((idea) => idea.status === 'active' && !(idea.executorIds ?? []).includes(personId));
}

/** Invites a person to one of the viewer's active ideas, with an optional message. */
export function InviteToIdeaModal({ person, inviterId, onClose }: InviteToIdeaModalProps) {
  const { addToast } = useToast();
  const [ideas, setIdeas] = useState<Idea[]>([]);
  const [selectedId, setSelectedId] = useState('');
  const [message, setMessage] = useState('');
  const [loaded, setLoaded] = useState(false);
  const [sending, setSending] = useState(false);

  useEffect(() => {
    let current = true;
    findIdeasByIcId(inviterId)
      .then((all) => {
        if (!current) return;
        const open = invitableIdeas(all, person.id);
        setIdeas(open);
        setSelectedId(open[0]?.id ?? '');
      })
      .catch((error: unknown) => reportError(error, { component: 'InviteToIdeaModal', function: 'loadIdeas' }))
      .finally(() => {
        if (current) setLoaded(true);
      });
    return () => {
      current = false;
    };
  }, [inviterId, person.id]);

  const send = async () => {
    if (selectedId === '') return;
    setSending(true);
    try {
      await inviteToIdea(selectedId, person.id, inviterId, message);
      addToast(`Invitation sent to ${person.displayName}!`, 'success');
      onClose();
    } catch (error) {
      const text = (error as { message?: unknown } | null)?.message;
      addToast(typeof text === 'string' && text !== '' ? text : 'Failed to send invitation.', 'error');
    } finally {
      setSending(false);
    }
  };

  return (
    <Modal isOpen onClose={onClose} maxWidth="max-w-lg">
      <div className="p-6">
        <h2 className="text-xl font-semibold text-gray-900 dark:text-white">{`Invite ${person.displayName}`}</h2>
        <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">Select one of your ideas and send a personalized invitation.</p>
        {loaded && ideas.length === 0 ? (
          <p className="mt-4 text-gray-600 dark:text-gray-300">You have no active ideas to invite users to.</p>
        ) : (
          <div className="mt-4 space-y-4">
            <label className="block text-sm font-medium text-gray-700 dark:text-gray-200">
              Select Idea
              <select
                value={selectedId}
                onChange={(event) => setSelectedId(event.target.value)}
                className="mt-1 w-full rounded-lg border border-gray-300 px-3 py-2 dark:border-gray-600 dark:bg-gray-700 dark:text-white"
              >
                {ideas.map((idea) => (
                  <option key={idea.id} value={idea.id}>
                    {idea.title}
                  </option>
                ))}
              </select>
            </label>
            <label className="block text-sm font-medium text-gray-700 dark:text-gray-200">
              Message (Optional)
              <textarea
                rows={3}
                value={message}
                onChange={(event) => setMessage(event.target.value)}
                placeholder={`Hi ${person.displayName}, I think your skills would be a great fit for my idea because...`}
                className="mt-1 w-full rounded-lg border border-gray-300 px-3 py-2 dark:border-gray-600 dark:bg-gray-700 dark:text-white"
              />
            </label>
          </div>
        )}
        <DialogActions onCancel={onClose} busy={sending}>
          <button
            type="button"
            onClick={() => void send()}
            disabled={sending || ideas.length === 0}
            className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white hover:bg-cyan-700 disabled:opacity-50"
          >
            {sending ? 'Sending...' : 'Send Invitation'}
          </button>
        </DialogActions>
      </div>
    </Modal>
  );
}
