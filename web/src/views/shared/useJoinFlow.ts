import { useCallback, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { authClient } from '../../core/auth/authClient';
import { useAuth } from '../../core/auth/AuthContext';
import { errorCode, errorMessage } from '../../core/errorDetail';
import { reportError } from '../../core/errorReporting';
import { getIdea, joinIdea, requestToJoinIdea } from '../../core/services/firestoreService';
import { useToast } from '../../core/toast/ToastContext';
import type { Idea } from '../../core/types/idea';

export type KnockType = 'join' | 'request';

export interface PendingKnock {
  idea: Idea;
  type: KnockType;
}

/** A patch the dashboard lays over its copy of an idea after a join or a request. */
export type IdeaPatch = Pick<Idea, 'id'> & Partial<Pick<Idea, 'executorIds' | 'requestedExecutorIds'>>;

function failureDetails(error: unknown): { code: string | undefined; message: string | undefined } {
  return { code: errorCode(error), message: errorMessage(error) || undefined };
}

/**
 * Joining and join requests, started from the dashboard's cards or the idea page, with the
 * door-knock step for ideas that are not open. A join whose call failed is checked against the
 * stored idea: when the user is a member after all (the answer was lost on the way back), it counts
 * as a success.
 *
 * @param onIdeaPatched lays the change over the caller's copy of the idea (keep it stable)
 * @param component the view named in error reports
 */
export function useJoinFlow(onIdeaPatched: (patch: IdeaPatch) => void, component = 'DashboardPage') {
  const { currentUser } = useAuth();
  const { addToast } = useToast();
  const navigate = useNavigate();
  const [busyIdeaId, setBusyIdeaId] = useState<string | null>(null);
  const [pendingKnock, setPendingKnock] = useState<PendingKnock | null>(null);
  const userId = currentUser?.id ?? null;

  const joined = useCallback(
    (idea: Idea) => {
      onIdeaPatched({ id: idea.id, executorIds: idea.executorIds });
      addToast('Successfully joined the idea!', 'success');
      navigate(`/idea/${idea.id}/onboard`);
    },
    [addToast, navigate, onIdeaPatched],
  );

  /** After a failed call: success when the user is a member after all, else the failure is shown. */
  const recover = useCallback(
    async (ideaId: string, user: string, error: unknown, fn: string) => {
      const fresh = await getIdea(ideaId).catch(() => null);
      if (fresh !== null && (fresh.executorIds ?? []).includes(user)) {
        joined(fresh);
        return;
      }
      const { code, message } = failureDetails(error);
      reportError(error, { component, function: fn, context: { errorCode: code, errorMessage: message } });
      addToast(message ?? 'Failed to join idea.', 'error');
    },
    [addToast, component, joined],
  );

  const executeJoin = useCallback(
    async (ideaId: string, user: string, fn: string) => {
      if (authClient.currentUser === null) {
        addToast('Authentication error. Please log out and log back in.', 'error');
        return;
      }
      try {
        await joinIdea(ideaId, user);
        const after = await getIdea(ideaId);
        if (after !== null && (after.executorIds ?? []).includes(user)) joined(after);
        else addToast('Failed to join the idea. Please try again.', 'error');
      } catch (error) {
        await recover(ideaId, user, error, fn);
      }
    },
    [addToast, joined, recover],
  );

  const executeRequest = useCallback(
    async (idea: Idea, user: string) => {
      try {
        await requestToJoinIdea(idea.id, user);
        onIdeaPatched({ id: idea.id, requestedExecutorIds: [...new Set([...(idea.requestedExecutorIds ?? []), user])] });
        addToast('Your request to join has been sent.', 'success');
      } catch (error) {
        await recover(idea.id, user, error, 'executeJoin');
      }
    },
    [addToast, onIdeaPatched, recover],
  );

  /** Runs an action with the card's button disabled; a missing idea ends it with an error. */
  const withFreshIdea = useCallback(
    async (ideaId: string, action: (user: string, idea: Idea) => Promise<void>) => {
      if (userId === null) {
        addToast('Please log in to join ideas.', 'error');
        return;
      }
      setBusyIdeaId(ideaId);
      try {
        const fresh = await getIdea(ideaId).catch((error: unknown) => {
          reportError(error, { component, function: 'getIdea' });
          return null;
        });
        if (fresh === null) {
          addToast('Failed to load idea details.', 'error');
          return;
        }
        await action(userId, fresh);
      } finally {
        setBusyIdeaId(null);
      }
    },
    [addToast, component, userId],
  );

  /** "Enter Building": joins an idea that is still open, else knocks first. */
  const handleJoin = useCallback(
    (idea: Pick<Idea, 'id'>) =>
      withFreshIdea(idea.id, async (user, fresh) => {
        if (fresh.joinability === 'open') await executeJoin(fresh.id, user, 'handleJoin');
        else setPendingKnock({ idea: fresh, type: 'join' });
      }),
    [executeJoin, withFreshIdea],
  );

  /** "Knock to Request": the door-knock dialog, then the join request. */
  const handleRequest = useCallback(
    (idea: Pick<Idea, 'id'>) =>
      withFreshIdea(idea.id, async (_user, fresh) => {
        setPendingKnock({ idea: fresh, type: 'request' });
      }),
    [withFreshIdea],
  );

  /** What the door-knock dialog runs once the door opens. */
  const completeKnock = useCallback(async () => {
    const pending = pendingKnock;
    if (pending === null) return;
    if (userId === null) {
      addToast('Please log in to join ideas.', 'error');
      return;
    }
    if (pending.type === 'join') await executeJoin(pending.idea.id, userId, 'executeJoin');
    else await executeRequest(pending.idea, userId);
  }, [addToast, executeJoin, executeRequest, pendingKnock, userId]);

  const closeKnock = useCallback(() => setPendingKnock(null), []);

  return { handleJoin, handleRequest, busyIdeaId, pendingKnock, completeKnock, closeKnock };
}
