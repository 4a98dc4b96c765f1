/**
 * The proposals a signed-in viewer who does not own the idea sent to it, followed live so that
 * the owner's answer shows at once. The owner and signed-out visitors get none (the owner's
 * lists come from the idea loader).
 */
import { useEffect, useState } from 'react';
import { isAccessLost } from '../../../core/errorDetail';
import { reportError } from '../../../core/errorReporting';
import { collection, db, onSnapshot, query, where } from '../../../core/store';
import type { CollaborationProposal } from '../../../core/types/collaborationProposal';

export function useViewerProposals(ideaId: string | undefined, viewerId: string | null, ownerId: string | null): CollaborationProposal[] {
  const [proposals, setProposals] = useState<CollaborationProposal[]>([]);
  const follow = ideaId !== undefined && ideaId !== '' && viewerId !== null && ownerId !== null && ownerId !== viewerId;

  useEffect(() => {
    setProposals([]);
    if (!follow) return undefined;
    let active = true;
    const stop = onSnapshot(
      query(
        collection<Omit<CollaborationProposal, 'id'>>(db, 'collaborationProposals'),
        where('toIdeaId', '==', ideaId),
        where('proposingIcId', '==', viewerId),
      ),
      (snapshot) => {
        if (active) setProposals(snapshot.docs.map((entry) => ({ ...entry.data(), id: entry.id }) as CollaborationProposal));
      },
      (error) => {
        if (!isAccessLost(error)) reportError(error, { component: 'PublicSquarePage', function: 'findUserProposalsForIdea', context: { ideaId } });
        if (active) setProposals([]);
      },
    );
    return () => {
      active = false;
      stop();
    };
  }, [follow, ideaId, viewerId]);

  return follow ? proposals : [];
}
