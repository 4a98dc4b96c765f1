/**
 * What viewers outside the team see: votes, the AI score and summary, the feedback comments and,
 * for signed-in viewers who are not the Idea Contributor, the offer to propose a collaboration.
 */
import type { Idea } from '../../../core/types/idea';
import { CommentsSection } from './CommentsSection';
import { EngagementBox } from './EngagementBox';
import { scoreBoxFor, type VoteKind } from './ideaPageRules';

export interface PublicSectionProps {
  idea: Idea;
  uid: string;
  votingEnabled: boolean;
  showCollaborate: boolean;
  onVote: (kind: VoteKind) => void;
  onKnockToCollaborate: () => void;
}

export function PublicSection({ idea, uid, votingEnabled, showCollaborate, onVote, onKnockToCollaborate }: PublicSectionProps) {
  const score = scoreBoxFor(idea);
  const summary = idea.aiReport?.summary || idea.overview;
  return (
    <section aria-labelledby="public-square-heading" className="space-y-6">
      <h2 id="public-square-heading" className="text-2xl font-bold text-slate-900 dark:text-white">
        Public Square
      </h2>
      <EngagementBox likes={idea.likes ?? []} dislikes={idea.dislikes ?? []} uid={uid} disabled={!votingEnabled} onVote={onVote} />
      <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
        {score !== null && (
          <div className="rounded-xl bg-gradient-to-br from-cyan-600 to-indigo-700 p-5 text-center text-white shadow">
            {score.kind === 'early' ? (
              <>
                <p className="text-2xl font-bold">Early Stage</p>
                <p className="mt-1 text-sm opacity-90">Potential depends on execution</p>
              </>
            ) : (
              <>
                <p className="text-sm font-semibold uppercase opacity-90">AI Score</p>
                <p className="mt-1 text-4xl font-bold">
                  {score.totalScore}
                  <span className="text-lg opacity-80">/60</span>
                </p>
              </>
            )}
          </div>
        )}
        <div className={`rounded-xl bg-white p-5 shadow dark:bg-slate-800 ${score === null ? 'md:col-span-3' : 'md:col-span-2'}`}>
          <h3 className="font-semibold text-slate-900 dark:text-white">AI Summary</h3>
          <p className="mt-2 text-sm whitespace-pre-line text-slate-700 dark:text-slate-300">{summary}</p>
        </div>
      </div>
      <CommentsSection ideaId={idea.id} />
      {showCollaborate && (
        <div className="rounded-xl border border-indigo-200 bg-indigo-50 p-5 shadow dark:border-indigo-800 dark:bg-indigo-950">
          <h3 className="font-semibold text-indigo-900 dark:text-indigo-100">Want to Collaborate?</h3>
          <p className="mt-1 text-sm text-indigo-800 dark:text-indigo-200">
            Propose a collaboration between one of your ideas and this one. The Idea Contributor will review your proposal.
          </p>
          <button
            type="button"
            onClick={onKnockToCollaborate}
            className="mt-3 rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white hover:bg-indigo-700"
          >
            Knock to Collaborate
          </button>
        </div>
      )}
    </section>
  );
}
