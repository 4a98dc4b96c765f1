/**
 * An idea's public square ("/idea/:ideaId/public-square"), the one room anybody may open,
 * signed-out visitors and guests included: votes, the AI score and summary, the comments, the
 * ideas it collaborates with, how a team can join, and the collaboration proposals that concern
 * the viewer. What an outsider may read is what the server's read rules let through; a
 * confidential idea fails to load for them and shows only the error.
 */
import { useEffect } from 'react';
import { Link, useParams } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { IdeaDetailSkeleton } from '../ideas/detail/IdeaDetailSkeleton';
import { CommentsSection } from '../ideas/detail/CommentsSection';
import { EngagementBox } from '../ideas/detail/EngagementBox';
import { useIdeaData } from '../ideas/detail/useIdeaData';
import { CollaborationModal } from '../shared/collaboration/CollaborationModal';
import { CollaborationSnapshot } from './square/CollaborationSnapshot';
import { LinkedIdeas } from './square/LinkedIdeas';
import { ProposalsPanel } from './square/ProposalsPanel';
import { squareReport } from './square/squareRules';
import { SignInHint } from './square/SignInHint';
import { useDocumentTitle } from './square/useDocumentTitle';
import { useProposalActions } from './square/useProposalActions';
import { useSquareVote } from './square/useSquareVote';
import { useViewerProposals } from './square/useViewerProposals';

const LINK = 'font-semibold text-cyan-700 hover:underline dark:text-cyan-400';

function Message({ heading }: { heading: string }) {
  return (
    <section className="mx-auto max-w-3xl px-4 py-16 text-center">
      <h1 className="text-2xl font-bold text-slate-900 dark:text-white">{heading}</h1>
      <Link to="/" className={`mt-4 inline-block ${LINK}`}>
        Return to Dashboard
      </Link>
    </section>
  );
}

export default function PublicSquarePage() {
  const { ideaId } = useParams<{ ideaId: string }>();
  const { currentUser } = useAuth();
  const data = useIdeaData(ideaId, currentUser);
  const viewerId = currentUser?.id ?? null;
  const isOwner = viewerId !== null && data.idea !== null && data.idea.icUserId === viewerId;
  const { shown, vote } = useSquareVote(data.idea, currentUser);
  const ownProposals = useViewerProposals(ideaId, viewerId, data.idea?.icUserId ?? null);
  const actions = useProposalActions(ideaId, viewerId);
  useDocumentTitle(shown === null ? null : `${shown.title || 'Untitled Idea'} – Public Square | Quillmere`);

  useEffect(() => {
    window.scrollTo(0, 0);
  }, [ideaId]);

  if (ideaId === undefined || ideaId === '') return <Message heading="Invalid idea ID" />;
  if (data.error !== null && !data.isLoading) return <Message heading={data.error} />;
  if (data.isLoading || data.idea === null || shown === null) return <IdeaDetailSkeleton />;

  const idea = shown;
  const canVote = currentUser !== null && currentUser.isAnonymous !== true;
  const report = squareReport(idea);
  const incoming = isOwner ? data.incomingProposals.filter((proposal) => !actions.answeredIds.has(proposal.id)) : [];
  const outgoing = isOwner ? data.outgoingProposals : ownProposals;

  return (
    <div className="mx-auto max-w-7xl px-4 py-8">
      <Link to={`/idea/${idea.id}`} className={`text-sm ${LINK}`}>
        ← Back to Idea Details
      </Link>
      <div className="mt-4 grid grid-cols-1 gap-6 lg:grid-cols-3">
        <div className="min-w-0 space-y-6 lg:col-span-2">
          <header>
            <h1 className="text-3xl font-bold text-slate-900 dark:text-white">Public Square</h1>
            <p className="mt-1 text-slate-600 dark:text-slate-300">
              The open forum. Vote, comment, and discover what the community thinks about this idea.
            </p>
          </header>
          <div>
            <EngagementBox
              likes={idea.likes ?? []}
              dislikes={idea.dislikes ?? []}
              uid={viewerId ?? ''}
              disabled={!canVote}
              onVote={(kind) => void vote(kind)}
            />
            {!canVote && <SignInHint isGuest={currentUser !== null} />}
          </div>
          {report !== null && (
            <div className="grid grid-cols-1 gap-4 sm:grid-cols-3">
              <div className="rounded-xl bg-gradient-to-br from-cyan-600 to-indigo-700 p-5 text-center text-white shadow">
                <p className="text-sm font-semibold uppercase opacity-90">AI Score</p>
                <p className="mt-1 text-4xl font-bold">
                  {report.totalScore}
                  <span className="text-lg opacity-80">/60</span>
                </p>
              </div>
              <div className="rounded-xl bg-white p-5 shadow sm:col-span-2 dark:bg-slate-800">
                <h2 className="font-semibold text-slate-900 dark:text-white">AI Summary</h2>
                <p className="mt-2 text-sm whitespace-pre-line text-slate-700 dark:text-slate-300">{report.summary}</p>
              </div>
            </div>
          )}
          <CommentsSection ideaId={idea.id} />
        </div>
        <aside className="space-y-6">
          <LinkedIdeas ideaIds={idea.collaboratingIdeaIds ?? []} />
          <CollaborationSnapshot idea={idea} showPropose={viewerId !== null && !isOwner} onPropose={() => actions.setDialogOpen(true)} />
          {(incoming.length > 0 || outgoing.length > 0) && (
            <ProposalsPanel
              incoming={incoming}
              outgoing={outgoing}
              answeringId={actions.answeringId}
              onAnswer={(proposal, status) => void actions.handleProposalResponse(proposal, status)}
            />
          )}
        </aside>
      </div>
      {viewerId !== null && !isOwner && (
        <CollaborationModal
          isOpen={actions.isDialogOpen}
          onClose={() => actions.setDialogOpen(false)}
          currentUser={currentUser}
          targetIdea={idea}
          onSendProposal={actions.handleSendCollaborationProposal}
          onSendFollowUp={actions.handleFollowUpOnProposal}
        />
      )}
    </div>
  );
}
