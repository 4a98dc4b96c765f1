/**
 * The front door of one idea ("/idea/:ideaId", open to signed-out visitors). What it shows
 * depends on who looks (see `getViewerRoles`): the public face for outsiders, the invitation for
 * invited users, and for the team the building with its rooms and the team settings.
 */
import { useCallback, useEffect, useMemo, useState } from 'react';
import { Link, useParams } from 'react-router-dom';
import { useAuth } from '../../../core/auth/AuthContext';
import type { Idea, IdeaInput } from '../../../core/types/idea';
import { DoorKnockModal } from '../../city/DoorKnockModal';
import { CollaborationModal } from '../../shared/collaboration/CollaborationModal';
import { ideaCardAction } from '../../shared/ideaCardAction';
import { useJoinFlow } from '../../shared/useJoinFlow';
import { EditIdeaModal } from '../edit/EditIdeaModal';
import { ActionRequiredBox } from './ActionRequiredBox';
import { CollaboratingIdeas } from './CollaboratingIdeas';
import { IdeaBuilding } from './IdeaBuilding';
import { IdeaConfirmations } from './IdeaConfirmations';
import { IdeaDetailSkeleton } from './IdeaDetailSkeleton';
import { IdeaHeaderCard } from './IdeaHeaderCard';
import { anyResearchTabVisible } from './ideaPageRules';
import { getPageSections, getViewerRoles, needsAction } from './ideaViewerRoles';
import { IdeaTaskDialog } from './IdeaTaskDialog';
import { InvitationBox } from './InvitationBox';
import { JoinTeamBox } from './JoinTeamBox';
import { PublicSection } from './PublicSection';
import { useRoomPreloading, type RoomName } from './roomPreloads';
import { IdeaSettingsOverlay } from './settings/IdeaSettingsOverlay';
import { useAddressFlags } from './useAddressFlags';
import { useIdeaActions, type Confirmation } from './useIdeaActions';
import { useIdeaData } from './useIdeaData';
import { useIdeaVote } from './useIdeaVote';
import { WelcomeAboardBox } from './WelcomeAboardBox';
import { WelcomeBanner } from './WelcomeBanner';

export function IdeaDetailPage() {
  const { ideaId } = useParams<{ ideaId: string }>();
  const { currentUser } = useAuth();
  const data = useIdeaData(ideaId, currentUser);

  // The page's copy: replaced by every live record, changed at once by a vote.
  const [idea, setIdea] = useState<Idea | null>(data.idea);
  const [shownRecord, setShownRecord] = useState<Idea | null>(data.idea);
  if (shownRecord !== data.idea) {
    setShownRecord(data.idea);
    setIdea(data.idea);
  }

  const [isSettingsOpen, setSettingsOpen] = useState(false);
  const [isKnockOpen, setKnockOpen] = useState(false);
  const flags = useAddressFlags();

  useEffect(() => {
    window.scrollTo(0, 0);
  }, [ideaId]);

  const roles = useMemo(() => (idea === null ? null : getViewerRoles(idea, currentUser)), [idea, currentUser]);
  const sections = useMemo(() => (idea === null || roles === null ? null : getPageSections(idea, roles)), [idea, roles]);
  const actions = useIdeaActions(idea, roles?.uid ?? '');
  const vote = useIdeaVote(idea, setIdea, { uid: roles?.uid ?? '', isGuest: roles?.isGuest ?? true });
  // The live record brings the new team or request list; nothing to lay over it.
  const keepRecord = useCallback(() => undefined, []);
  const join = useJoinFlow(keepRecord, 'IdeaDetailPage');

  const rooms = useMemo<RoomName[]>(() => {
    if (idea === null || roles === null) return [];
    const wanted: RoomName[] = ['publicSquare'];
    if (roles.isTeamMember) wanted.push('workshop');
    const outsiderSeesLab = roles.isSignedIn && !roles.isGuest && anyResearchTabVisible(idea.researchLabVisibility);
    if (roles.isTeamMember || outsiderSeesLab) wanted.push('researchLab');
    if (roles.canSeeVisionStudio) wanted.push('visionStudio');
    return wanted;
  }, [idea, roles]);
  useRoomPreloading(data.idea, rooms);

  if (data.isLoading) return <IdeaDetailSkeleton />;
  if (data.error !== null || idea === null || data.icUser === null || roles === null || sections === null) {
    return (
      <div className="mx-auto max-w-3xl px-4 py-16 text-center">
        <h1 className="text-2xl font-bold text-slate-900 dark:text-white">{data.error ?? 'Idea not found.'}</h1>
        <Link to="/" className="mt-4 inline-block font-semibold text-cyan-700 hover:underline dark:text-cyan-400">
          Return to Dashboard
        </Link>
      </div>
    );
  }

  const icUser = data.icUser;
  const joinAction =
    sections.invitation || idea.status === 'archived'
      ? 'none'
      : ideaCardAction({ idea, viewer: currentUser, hasUnarchive: false, showActionButton: true, hasRequested: false, hasJoined: false, isGuest: roles.isGuest });
  const collaborating = idea.collaboratingIdeaIds ?? [];
  const confirm = (which: Confirmation) => {
    const run: Record<Confirmation, () => Promise<void>> = {
      archive: actions.handleArchiveIdea,
      report: actions.handleReportIdea,
      leave: actions.handleLeaveIdea,
      delete: actions.handleDeleteIdea,
    };
    void run[which]();
  };

  return (
    <div className="mx-auto max-w-7xl px-4 py-8">
      {flags.showWelcome && <WelcomeBanner ideaId={idea.id} showVisionStudio={roles.canSeeVisionStudio} onClose={flags.closeWelcome} />}
      <div className="grid grid-cols-1 gap-6 lg:grid-cols-3">
        <div className={`space-y-6 ${collaborating.length > 0 ? 'lg:col-span-2' : 'lg:col-span-3'}`}>
          <IdeaHeaderCard
            idea={idea}
            icUser={icUser}
            teamMembers={data.teamMembers}
            sections={sections}
            onStageChange={(stage) => void actions.handleProgressStageChange(stage)}
            onOpenSettings={() => setSettingsOpen(true)}
            onArchive={() => actions.openConfirmation('archive')}
            onLeave={() => actions.openConfirmation('leave')}
            onEdit={() => actions.setEditOpen(true)}
          />
          {needsAction(idea, roles, data.incomingProposals.length) && <ActionRequiredBox onReview={() => setSettingsOpen(true)} />}
          {sections.invitation && (
            <InvitationBox
              creatorName={icUser.displayName}
              onAccept={() => void actions.handleAcceptInvitation()}
              onDecline={() => void actions.handleDeclineInvitation()}
            />
          )}
          {joinAction !== 'none' && joinAction !== 'unarchive' && (
            <JoinTeamBox
              action={joinAction}
              busy={join.busyIdeaId === idea.id}
              onJoin={() => void join.handleJoin(idea)}
              onRequestJoin={() => void join.handleRequest(idea)}
            />
          )}
          {flags.showWelcomeAboard && <WelcomeAboardBox onClose={flags.closeWelcomeAboard} />}
          {sections.publicSection && (
            <PublicSection
              idea={idea}
              uid={roles.uid}
              votingEnabled={sections.voteButtonsEnabled}
              showCollaborate={sections.collaborateBox}
              onVote={(kind) => void vote(kind)}
              onKnockToCollaborate={() => setKnockOpen(true)}
            />
          )}
          {sections.teamView && <IdeaBuilding ideaId={idea.id} stage={idea.progressStage} showVisionStudio={sections.visionStudio} />}
        </div>
        {collaborating.length > 0 && (
          <CollaboratingIdeas ideaIds={collaborating} mayReport={sections.reportLink} onReport={() => actions.openConfirmation('report')} />
        )}
      </div>

      {sections.teamView && (
        <Link
          to={`/idea/${idea.id}/workshop?tab=discussion`}
          title="Open Team Discussion"
          className="fixed right-6 bottom-6 z-30 flex items-center gap-2 rounded-full bg-cyan-600 px-5 py-3 font-semibold text-white shadow-lg hover:bg-cyan-700"
        >
          <span aria-hidden="true">💬</span>
          Conversations
        </Link>
      )}

      {isSettingsOpen && sections.teamView && (
        <IdeaSettingsOverlay
          idea={idea}
          icUser={icUser}
          executors={data.executors}
          requestedExecutors={data.requestedExecutors}
          teamMembers={data.teamMembers}
          viewer={{
            uid: roles.uid,
            isIc: roles.isIc,
            isEditor: roles.isEditor,
            isExecutor: roles.isExecutor,
            canEdit: roles.canEdit,
            isAdmin: roles.isAdmin,
          }}
          onClose={() => setSettingsOpen(false)}
          onDeleteRequested={() => actions.openConfirmation('delete')}
        />
      )}

      <DoorKnockModal
        idea={idea}
        isOpen={isKnockOpen}
        onClose={() => setKnockOpen(false)}
        onKnock={() => {
          setKnockOpen(false);
          actions.setCollaborationOpen(true);
        }}
        type="collaborate"
      />
      {join.pendingKnock !== null && (
        <DoorKnockModal
          idea={join.pendingKnock.idea}
          isOpen
          onClose={join.closeKnock}
          onKnock={() => void join.completeKnock()}
          type={join.pendingKnock.type}
        />
      )}
      <CollaborationModal
        isOpen={actions.isCollaborationOpen}
        onClose={() => actions.setCollaborationOpen(false)}
        currentUser={currentUser}
        targetIdea={idea}
        onSendProposal={actions.handleSendCollaborationProposal}
        onSendFollowUp={actions.handleFollowUpOnProposal}
      />
      {roles.isSignedIn && (
        <IdeaTaskDialog
          ideaId={idea.id}
          tasks={data.tasks}
          teamMembers={data.teamMembers}
          viewerId={roles.uid}
          canEdit={roles.canEdit}
          onTeam={roles.isTeamMember}
        />
      )}
      {sections.editButton && (
        <EditIdeaModal
          isOpen={actions.isEditOpen}
          onClose={() => actions.setEditOpen(false)}
          idea={idea}
          onSave={(edits) => actions.handleSaveChangesToIdea(edits as IdeaInput)}
        />
      )}
      <IdeaConfirmations open={actions.confirmation} busy={actions.busy} onClose={actions.closeConfirmation} onConfirm={confirm} />
    </div>
  );
}

export default IdeaDetailPage;
