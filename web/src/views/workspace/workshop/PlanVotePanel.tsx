/**
 * The vote on the Idea Contributor's proposed execution plan: the plan as a flowchart, the
 * count of approvals, who approved and who asked for changes, and the vote buttons for executors
 * who have not voted yet.
 */
import type { ICPlan } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { PersonAvatar } from '../../ideas/detail/PersonAvatar';
import { PlanFlowchart } from '../plan/PlanFlowchart';

export interface PlanVotePanelProps {
  plan: ICPlan;
  /** The Idea Contributor's display name; the viewer reads "You have" instead when it is them. */
  icName: string;
  viewerIsIc: boolean;
  executorCount: number;
  teamMembers: UserProfile[];
  /** An executor who has not voted sees the buttons; one who has sees the confirmation. */
  canVote: boolean;
  hasVoted: boolean;
  onVote: (vote: 'approve' | 'reject') => void;
}

function PeopleList({ title, people }: { title: string; people: UserProfile[] }) {
  return (
    <div>
      <h4 className="text-sm font-semibold text-slate-700 dark:text-slate-200">{title}</h4>
      {people.length === 0 ? (
        <p className="mt-1 text-sm text-slate-400 dark:text-slate-500">—</p>
      ) : (
        <ul className="mt-1 space-y-1" aria-label={title}>
          {people.map((person) => (
            <li key={person.id} className="flex items-center gap-2 text-sm text-slate-700 dark:text-slate-200">
              <PersonAvatar person={person} size="sm" />
              {person.displayName}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function PlanVotePanel({ plan, icName, viewerIsIc, executorCount, teamMembers, canVote, hasVoted, onVote }: PlanVotePanelProps) {
  const approvals = plan.approvals ?? [];
  const rejections = plan.rejections ?? [];
  const approvedBy = teamMembers.filter((member) => approvals.includes(member.id));
  const rejectedBy = teamMembers.filter((member) => rejections.some((entry) => entry.userId === member.id));
  return (
    <section aria-labelledby="plan-vote-heading" className="rounded-2xl border-l-4 border-violet-500 bg-violet-50 p-5 shadow-md dark:bg-violet-950/60">
      <h2 id="plan-vote-heading" className="text-xl font-bold text-violet-900 dark:text-violet-100">
        New Execution Plan Proposed
      </h2>
      <p className="mt-1 text-sm text-violet-900 dark:text-violet-200">
        {`${viewerIsIc ? 'You have' : `${icName} has`} proposed a new plan for review. Executors must vote to approve it before work can continue.`}
      </p>
      <div className="mt-4">
        <PlanFlowchart plan={plan} />
      </div>
      <p className="mt-4 font-semibold text-slate-800 dark:text-slate-100">{`Current Votes (${approvals.length} / ${executorCount} Approved)`}</p>
      <div className="mt-2 grid grid-cols-1 gap-4 sm:grid-cols-2">
        <PeopleList title="Approvals" people={approvedBy} />
        <PeopleList title="Requested Changes" people={rejectedBy} />
      </div>
      {hasVoted ? (
        <p className="mt-4 font-semibold text-emerald-700 dark:text-emerald-300">✓ You have voted.</p>
      ) : (
        canVote && (
          <div className="mt-4 flex flex-wrap gap-2">
            <button
              type="button"
              onClick={() => onVote('reject')}
              className="rounded-lg border border-amber-500 px-4 py-2 text-sm font-semibold text-amber-800 hover:bg-amber-100 dark:text-amber-200 dark:hover:bg-amber-900/40"
            >
              Request Changes
            </button>
            <button type="button" onClick={() => onVote('approve')} className="rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-700">
              Approve Plan
            </button>
          </div>
        )
      )}
    </section>
  );
}
