/**
 * Likes and dislikes with an optimistic change: the page's copy of the idea changes at once, the
 * store is asked, and only a failure puts the previous lists back (a later live record replaces
 * the copy either way). One vote at a time; the guard is held 500 ms after each call so that a
 * double click casts one vote.
 */
import { useCallback, useEffect, useRef, type Dispatch, type SetStateAction } from 'react';
import { useNavigate } from 'react-router-dom';
import { reportError } from '../../../core/errorReporting';
import { voteOnIdea } from '../../../core/services/firestoreService';
import { useToast } from '../../../core/toast/ToastContext';
import type { Idea } from '../../../core/types/idea';
import { applyVote, type VoteKind } from './ideaPageRules';

export const VOTE_HOLD_MS = 500;

export function useIdeaVote(
  idea: Idea | null,
  setIdea: Dispatch<SetStateAction<Idea | null>>,
  viewer: { uid: string; isGuest: boolean },
): (kind: VoteKind) => Promise<void> {
  const { addToast } = useToast();
  const navigate = useNavigate();
  const inFlight = useRef(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  return useCallback(
    async (kind: VoteKind) => {
      if (inFlight.current || idea === null) return;
      if (viewer.isGuest) {
        addToast('Please sign up or log in to vote on ideas.', 'info');
        navigate('/login');
        return;
      }
      inFlight.current = true;
      const previous = { likes: idea.likes ?? [], dislikes: idea.dislikes ?? [] };
      const next = applyVote(previous, viewer.uid, kind);
      setIdea((current) => (current === null ? current : { ...current, ...next }));
      try {
        await voteOnIdea(idea.id, viewer.uid, kind);
      } catch (error) {
        reportError(error, { component: 'IdeaDetailPage', function: 'handleVote', context: { ideaId: idea.id, kind } });
        if (mounted.current) {
          setIdea((current) => (current === null ? current : { ...current, ...previous }));
          addToast('Failed to record your vote.', 'error');
        }
      } finally {
        setTimeout(() => {
          inFlight.current = false;
        }, VOTE_HOLD_MS);
      }
    },
    [idea, setIdea, viewer.uid, viewer.isGuest, addToast, navigate],
  );
}
