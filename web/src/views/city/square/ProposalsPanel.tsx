/**
 * "Collaboration Proposals": the owner's incoming pending proposals with "Decline" and "Accept",
 * and the viewer's outgoing ones with their status. A card waits for its other idea to be read;
 * one that cannot be read stays empty.
 */
import { Link } from 'react-router-dom';
import type { CollaborationProposal, CollaborationProposalStatus, ProposalAnswer } from '../../../core/types/collaborationProposal';
import { SidePanel } from './SidePanel';
import { useIdeaTitles } from './useIdeaTitles';

const PILL: Record<CollaborationProposalStatus, string> = {
  pending: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/50 dark:text-yellow-200',
  accepted: 'bg-green-100 text-green-800 dark:bg-green-900/50 dark:text-green-200',
  declined: 'bg-red-100 text-red-800 dark:bg-red-900/50 dark:text-red-200',
};

export interface ProposalsPanelProps {
  /** Pending proposals to this idea; only the owner gets any. */
  incoming: CollaborationProposal[];
  outgoing: CollaborationProposal[];
  /** The proposal being answered, whose buttons wait. */
  answeringId: string | null;
  onAnswer: (proposal: CollaborationProposal, status: ProposalAnswer) => void;
}

export function ProposalsPanel({ incoming, outgoing, answeringId, onAnswer }: ProposalsPanelProps) {
  const titles = useIdeaTitles([...incoming.map((proposal) => proposal.fromIdeaId), ...outgoing.map((proposal) => proposal.toIdeaId)]);
  return (
    <SidePanel title="Collaboration Proposals">
      {incoming.length > 0 && (
        <div>
          <h3 className="text-sm font-semibold text-slate-700 dark:text-slate-200">Incoming</h3>
          <ul className="mt-2 space-y-3">
            {incoming.map((proposal) => {
              const from = titles[proposal.fromIdeaId];
              if (from === undefined || from === null) return null;
              const busy = answeringId === proposal.id;
              return (
                <li key={proposal.id} className="rounded-lg border border-slate-200 p-3 dark:border-slate-600">
                  <p className="text-sm text-slate-800 dark:text-slate-100">
                    Request from <strong>{from}</strong>
                  </p>
                  <p className="mt-1 text-sm break-words text-slate-600 italic dark:text-slate-300">&quot;{proposal.message}&quot;</p>
                  <div className="mt-3 flex justify-end gap-2">
                    <button
                      type="button"
                      disabled={busy}
                      onClick={() => onAnswer(proposal, 'declined')}
                      className="rounded-lg bg-slate-200 px-3 py-1 text-sm font-semibold text-slate-800 hover:bg-slate-300 disabled:opacity-50 dark:bg-slate-600 dark:text-white"
                    >
                      Decline
                    </button>
                    <button
                      type="button"
                      disabled={busy}
                      onClick={() => onAnswer(proposal, 'accepted')}
                      className="rounded-lg bg-emerald-600 px-3 py-1 text-sm font-semibold text-white hover:bg-emerald-700 disabled:opacity-50"
                    >
                      Accept
                    </button>
                  </div>
                </li>
              );
            })}
          </ul>
        </div>
      )}
      {outgoing.length > 0 && (
        <div className={incoming.length > 0 ? 'mt-4' : ''}>
          <h3 className="text-sm font-semibold text-slate-700 dark:text-slate-200">Your Outgoing</h3>
          <ul className="mt-2 space-y-2">
            {outgoing.map((proposal) => {
              const to = titles[proposal.toIdeaId];
              return (
                <li key={proposal.id} className="flex items-center justify-between gap-2 text-sm">
                  {to === undefined ? (
                    <span className="text-slate-500 dark:text-slate-400">Loading proposal...</span>
                  ) : to === null ? null : (
                    <>
                      <span className="min-w-0 truncate text-slate-700 dark:text-slate-200">
                        To{' '}
                        <Link to={`/idea/${proposal.toIdeaId}`} className="font-semibold text-cyan-700 hover:underline dark:text-cyan-400">
                          {to}
                        </Link>
                      </span>
                      <span className={`shrink-0 rounded-full px-2 py-0.5 text-xs font-semibold ${PILL[proposal.status] ?? PILL.pending}`}>
                        {proposal.status}
                      </span>
                    </>
                  )}
                </li>
              );
            })}
          </ul>
        </div>
      )}
    </SidePanel>
  );
}
