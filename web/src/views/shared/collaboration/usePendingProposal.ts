import { useEffect, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { findPendingProposalBetween } from '../../../core/services/firestoreService';
import type { CollaborationProposal } from '../../../core/types/collaborationProposal';

/** A pending proposal may be followed up once this long after it was sent (or last followed up). */
export const FOLLOW_UP_WAIT_MS = 3_600_000;

/** Whole seconds, rounded up, until a proposal sent at `sentAt` may be followed up; 0 once allowed. */
export function secondsUntilFollowUp(sentAt: string, now: number): number {
  const sent = Date.parse(sentAt);
  if (!Number.isFinite(sent)) return 0;
  const remaining = FOLLOW_UP_WAIT_MS - (now - sent);
  return remaining > 0 ? Math.ceil(remaining / 1000) : 0;
}

/** "59:59" for 3599 seconds. */
export function formatCountdown(seconds: number): string {
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export interface PendingProposalState {
  /** The pending proposal from the chosen idea to the target, or null. */
  proposal: CollaborationProposal | null;
  /** Seconds until a follow-up is allowed. */
  countdown: number;
  /** True while the lookup runs: until it answers, sending could duplicate a pending proposal. */
  isChecking: boolean;
}

const NONE: PendingProposalState = { proposal: null, countdown: 0, isChecking: false };

/**
 * Looks up the pending proposal between the two ideas while `active`, and counts down the wait
 * before a follow-up by one every second. A new pair or closing drops the lookup and the count.
 */
export function usePendingProposal(active: boolean, fromIdeaId: string, toIdeaId: string): PendingProposalState {
  const [state, setState] = useState<PendingProposalState>(NONE);

  useEffect(() => {
    setState(NONE);
    if (!active || fromIdeaId === '' || toIdeaId === '') return undefined;
    let cancelled = false;
    setState({ ...NONE, isChecking: true });
    findPendingProposalBetween(fromIdeaId, toIdeaId)
      .then((proposal) => {
        if (cancelled) return;
        const countdown = proposal === null ? 0 : secondsUntilFollowUp(proposal.timestamp, Date.now());
        setState({ proposal, countdown, isChecking: false });
      })
      .catch((error: unknown) => {
        if (cancelled) return;
        reportError(error, { component: 'CollaborationModal', function: 'findPendingProposalBetween', context: { fromIdeaId, toIdeaId } });
        setState(NONE);
      });
    return () => {
      cancelled = true;
    };
  }, [active, fromIdeaId, toIdeaId]);

  // Ticks only while there is time left; a new lookup or closing resets the count and stops it.
  const counting = state.countdown > 0;
  useEffect(() => {
    if (!counting) return undefined;
    const timer = setInterval(() => setState((current) => ({ ...current, countdown: Math.max(current.countdown - 1, 0) })), 1000);
    return () => clearInterval(timer);
  }, [counting]);

  return state;
}
