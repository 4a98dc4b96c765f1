import { reportError } from '../../../../core/errorReporting';
import { voteOnPlan } from '../../../../core/services/firestoreService';
import { useToast } from '../../../../core/toast/ToastContext';
import type { ICPlan, Idea } from '../../../../core/types/idea';
import type { UserProfile } from '../../../../core/types/user';
import { PersonChip } from './PersonChip';
import { PlanFlowchart } from '../../../workspace/plan/PlanFlowchart';
import type { SettingsViewer } from './settingsAccess';
import { VOTE_HOLD_MS, useSingleFlight } from './useSingleFlight';

export const CHANGE_REASON_PROMPT =
  'Please provide a brief reason for requesting changes. This will be shared with the Idea Contributor.';

function PeopleList({ title, people }: { title: string; people: UserProfile[] }) {
  return (
    <div>
      <h4 className="text-xs font-semibold tracking-wide text-gray-500 uppercase dark:text-gray-400">{title}</h4>
      <ul className="mt-1 space-y-1">
        {people.map((person) => (
          <li key={person.id}>
            <PersonChip person={person} />
          </li>
        ))}
      </ul>
    </div>
  );
}

/** The plan waiting for the executors' votes, with the vote buttons for those who have not voted. */
export function ProposedPlanSection({
  idea,
  plan,
  icUser,
  teamMembers,
  viewer,
}: {
  idea: Idea;
  plan: ICPlan;
  icUser: UserProfile;
  teamMembers: UserProfile[];
  viewer: SettingsViewer;
}) {
  const { addToast } = useToast();
  const flight = useSingleFlight(VOTE_HOLD_MS);
  const approvals = plan.approvals ?? [];
  const rejecterIds = (plan.rejections ?? []).map((rejection) => rejection.userId);
  const hasVoted = approvals.includes(viewer.uid) || rejecterIds.includes(viewer.uid);

  const handleVoteOnPlan = async (vote: 'approve' | 'reject') => {
    if (flight.isRunning()) return;
    let reason = '';
    if (vote === 'reject') {
      reason = (window.prompt(CHANGE_REASON_PROMPT) ?? '').trim();
      if (reason === '') return;
    }
    await flight.run(async () => {
      try {
        await voteOnPlan(idea.id, viewer.uid, vote, reason);
        addToast('Your vote has been cast!', 'success');
      } catch (error) {
        reportError(error, { component: 'IdeaDetailPage', function: 'handleVoteOnPlan', context: { ideaId: idea.id, vote } });
        addToast('Failed to cast vote.', 'error');
      }
    });
  };

  return (
    <section aria-labelledby="settings-plan" className="rounded-lg border border-amber-300 bg-amber-50 p-4 dark:border-amber-700 dark:bg-amber-900/20">
      <h3 id="settings-plan" className="text-lg font-semibold text-gray-900 dark:text-white">
        New Execution Plan Proposed
      </h3>
      <p className="mt-1 text-sm text-gray-700 dark:text-gray-300">
        {viewer.isIc ? 'You have' : `${icUser.displayName} has`} proposed a new plan for review. Executors must vote to approve it
        before work can continue.
      </p>
      <div className="mt-3">
        <PlanFlowchart plan={plan} />
      </div>
      <p className="mt-3 text-sm font-medium text-gray-800 dark:text-gray-200">
        Current Votes ({approvals.length} / {idea.executorIds.length} Approved)
      </p>
      <div className="mt-2 grid grid-cols-2 gap-4">
        <PeopleList title="Approvals" people={teamMembers.filter((member) => approvals.includes(member.id))} />
        <PeopleList title="Requested Changes" people={teamMembers.filter((member) => rejecterIds.includes(member.id))} />
      </div>
      {viewer.isExecutor &&
        (hasVoted ? (
          <p className="mt-3 text-sm font-medium text-green-700 dark:text-green-400">✓ You have voted.</p>
        ) : (
          <div className="mt-3 flex gap-3">
            <button
              type="button"
              onClick={() => void handleVoteOnPlan('reject')}
              className="rounded-lg border border-red-400 px-4 py-2 text-sm font-medium text-red-600 hover:bg-red-50 dark:hover:bg-red-900/20"
            >
              Request Changes
            </button>
            <button
              type="button"
              onClick={() => void handleVoteOnPlan('approve')}
              className="rounded-lg bg-green-600 px-4 py-2 text-sm font-medium text-white hover:bg-green-700"
            >
              Approve Plan
            </button>
          </div>
        ))}
    </section>
  );
}
