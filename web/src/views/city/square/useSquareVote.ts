/**
 * Voting on the square: the vote shows at once as a pending vote laid over the live idea, and
 * stays until the live idea agrees with it (a live record that arrives before the store caught
 * up does not undo it on screen). One vote at a time, with a 500 ms lock after each store.
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { reportError } from '../../../core/errorReporting';
import { voteOnIdea } from '../../../core/services/firestoreService';
import { useToast } from '../../../core/toast/ToastContext';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { applyVote, type VoteKind, type VoteLists } from '../../ideas/detail/ideaPageRules';
import { mergePendingVote } from './squareRules';

export const VOTE_LOCK_MS = 500;

export function useSquareVote(
  live: Idea | null,
  viewer: Pick<UserProfile, 'id' | 'isAnonymous'> | null,
): { shown: Idea | null; vote: (kind: VoteKind) => Promise<void> } {
  const { addToast } = useToast();
  const navigate = useNavigate();
  const [pending, setPending] = useState<VoteLists | null>(null);
  const lock = useRef(false);
  const merged = mergePendingVote(live, pending);

  // The store caught up: the live idea is the truth again.
  const drop = pending !== null && !merged.keepPending;
  useEffect(() => {
    if (drop) setPending(null);
  }, [drop]);

  const shown = merged.shown;
  const vote = useCallback(
    async (kind: VoteKind) => {
      if (lock.current) return;
      if (viewer === null || viewer.isAnonymous === true) {
        addToast('Please sign up or log in to vote on ideas.', 'info');
        navigate('/login');
        return;
      }
      if (shown === null) return;
      lock.current = true;
      setPending(applyVote({ likes: shown.likes ?? [], dislikes: shown.dislikes ?? [] }, viewer.id, kind));
      try {
        await voteOnIdea(shown.id, viewer.id, kind);
      } catch (error) {
        reportError(error, { component: 'PublicSquarePage', function: 'handleVote', context: { ideaId: shown.id, kind } });
        addToast('Failed to record your vote.', 'error');
        // Without the pending vote the page shows the stored lists, which the failed call left as they were.
        setPending(null);
      } finally {
        setTimeout(() => {
          lock.current = false;
        }, VOTE_LOCK_MS);
      }
    },
    [viewer, shown, addToast, navigate],
  );
  return { shown, vote };
}
