import { useState } from 'react';
import { reportError } from '../../../../core/errorReporting';
import { approveJoinRequest, declineJoinRequest } from '../../../../core/services/firestoreService';
import { useToast } from '../../../../core/toast/ToastContext';
import type { UserProfile } from '../../../../core/types/user';
import { PersonChip } from './PersonChip';

/** Pending join requests of a knock or invite-only idea, each approved or declined on its own row. */
export function JoinRequestsSection({
  ideaId,
  viewerId,
  requestedExecutors,
}: {
  ideaId: string;
  viewerId: string;
  requestedExecutors: UserProfile[];
}) {
  const { addToast } = useToast();
  // The requester whose answer is being stored, so one request is not answered twice.
  const [busyId, setBusyId] = useState<string | null>(null);

  const answer = async (requesterId: string, approve: boolean) => {
    if (busyId !== null) return;
    setBusyId(requesterId);
    try {
      if (approve) {
        await approveJoinRequest(ideaId, requesterId, viewerId);
        addToast('Join request approved.', 'success');
      } else {
        await declineJoinRequest(ideaId, requesterId);
        addToast('Join request declined.', 'info');
      }
    } catch (error) {
      reportError(error, {
        component: 'IdeaDetailPage',
        function: approve ? 'handleApproveRequest' : 'handleDeclineRequest',
        context: { ideaId, requesterId },
      });
      addToast(approve ? 'Failed to approve request.' : 'Failed to decline request.', 'error');
    } finally {
      setBusyId(null);
    }
  };
  const handleApproveRequest = (requesterId: string) => answer(requesterId, true);
  const handleDeclineRequest = (requesterId: string) => answer(requesterId, false);

  return (
    <section aria-labelledby="settings-join-requests">
      <h3 id="settings-join-requests" className="text-lg font-semibold text-gray-900 dark:text-white">
        Join Requests
      </h3>
      {requestedExecutors.length === 0 ? (
        <p className="mt-2 text-sm text-gray-500 dark:text-gray-400">No pending join requests.</p>
      ) : (
        <ul className="mt-2 space-y-2">
          {requestedExecutors.map((person) => (
            <li key={person.id} className="flex items-center justify-between gap-3 rounded-lg bg-gray-50 p-2 dark:bg-gray-700/50">
              <PersonChip person={person} />
              <span className="flex gap-2">
                <button
                  type="button"
                  disabled={busyId !== null}
                  onClick={() => void handleDeclineRequest(person.id)}
                  className="rounded-md border border-gray-300 px-3 py-1 text-sm text-gray-700 hover:bg-gray-100 disabled:opacity-50 dark:border-gray-600 dark:text-gray-200"
                >
                  Decline
                </button>
                <button
                  type="button"
                  disabled={busyId !== null}
                  onClick={() => void handleApproveRequest(person.id)}
                  className="rounded-md bg-green-600 px-3 py-1 text-sm text-white hover:bg-green-700 disabled:opacity-50"
                >
                  Approve
                </button>
              </span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
