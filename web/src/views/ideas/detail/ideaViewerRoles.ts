/**
 * Who the viewer of an idea is, and which parts of the idea page that lets them see. Computed
 * from the current idea record and the signed-in profile (or none), so it follows live changes.
 */
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';

export type RoleIdea = Pick<
  Idea,
  | 'icUserId'
  | 'executorIds'
  | 'editorIds'
  | 'strategistIds'
  | 'visionStudioVisibleToExecutors'
  | 'invitedUserIds'
  | 'reportedBy'
  | 'isConfidential'
  | 'joinability'
  | 'requestedExecutorIds'
  | 'researchLabVisibility'
>;

export type RoleViewer = Pick<UserProfile, 'id' | 'isAnonymous' | 'isAdmin'> | null;

export interface ViewerRoles {
  /** The viewer's account id, empty when signed out. */
  uid: string;
  isSignedIn: boolean;
  isIc: boolean;
  isExecutor: boolean;
  isTeamMember: boolean;
  isEditor: boolean;
  isAdmin: boolean;
  canEdit: boolean;
  isStrategist: boolean;
  canSeeVisionStudio: boolean;
  isInvited: boolean;
  isGuest: boolean;
  mayReport: boolean;
}

const holds = (list: readonly string[] | undefined, uid: string) => uid !== '' && (list ?? []).includes(uid);

export function getViewerRoles(idea: RoleIdea, viewer: RoleViewer): ViewerRoles {
  const uid = viewer?.id ?? '';
  const isSignedIn = uid !== '';
  const isIc = isSignedIn && idea.icUserId === uid;
  const isExecutor = holds(idea.executorIds, uid);
  const isEditor = holds(idea.editorIds, uid);
  const isAdmin = isSignedIn && viewer?.isAdmin === true;
  const isStrategist = holds(idea.strategistIds, uid);
  return {
    uid,
    isSignedIn,
    isIc,
    isExecutor,
    isTeamMember: isIc || isExecutor,
    isEditor,
    isAdmin,
    canEdit: isIc || isEditor || isAdmin,
    isStrategist,
    canSeeVisionStudio: isIc || isStrategist || (isExecutor && idea.visionStudioVisibleToExecutors === true),
    isInvited: holds(idea.invitedUserIds, uid),
    isGuest: !isSignedIn || viewer?.isAnonymous === true,
    mayReport: isSignedIn && !isIc && !holds(idea.reportedBy, uid),
  };
}

/**
 * Which of the idea's team records the viewer may read, as the server's read rules decide: tasks
 * by the team and administrators; the resource library also by signed-in outsiders (not guests)
 * while its tab is open to them. The idea page subscribes only to what this allows, so outsiders
 * never ask for what would be refused.
 */
export function readableTeamRecords(
  idea: Pick<RoleIdea, 'icUserId' | 'executorIds' | 'researchLabVisibility'>,
  viewer: RoleViewer,
): { tasks: boolean; resources: boolean } {
  const uid = viewer?.id ?? '';
  if (uid === '') return { tasks: false, resources: false };
  const team = viewer?.isAdmin === true || idea.icUserId === uid || holds(idea.executorIds, uid);
  const openLibrary = viewer?.isAnonymous !== true && idea.researchLabVisibility?.resourceLibrary === true;
  return { tasks: team, resources: team || openLibrary };
}

/** Which sections of the idea page a viewer gets. */
export interface PageSections {
  stageListEnabled: boolean;
  /** Avatars, "Team Settings", the building, "Conversations". */
  teamView: boolean;
  editButton: boolean;
  archiveButton: boolean;
  leaveButton: boolean;
  confidentialNotice: 'none' | 'signed-in' | 'signed-out';
  invitation: boolean;
  publicSection: boolean;
  voteButtonsEnabled: boolean;
  collaborateBox: boolean;
  visionStudio: boolean;
  /** Shown below the collaborating ideas; there is no other report link. */
  reportLink: boolean;
}

export function getPageSections(
  idea: RoleIdea & Pick<Idea, 'status' | 'collaboratingIdeaIds'>,
  roles: ViewerRoles,
): PageSections {
  const publicSection = !roles.isTeamMember && !roles.isInvited;
  let confidentialNotice: PageSections['confidentialNotice'] = 'none';
  if (idea.isConfidential === true && !roles.isTeamMember) confidentialNotice = roles.isSignedIn ? 'signed-in' : 'signed-out';
  return {
    stageListEnabled: roles.canEdit,
    teamView: roles.isTeamMember,
    editButton: roles.isTeamMember && roles.canEdit,
    archiveButton: roles.isIc && idea.status !== 'archived',
    leaveButton: roles.isExecutor && !roles.isIc,
    confidentialNotice,
    invitation: roles.isInvited,
    publicSection,
    voteButtonsEnabled: !roles.isGuest,
    collaborateBox: publicSection && roles.isSignedIn && !roles.isIc,
    visionStudio: roles.canSeeVisionStudio,
    reportLink: (idea.collaboratingIdeaIds ?? []).length > 0 && roles.mayReport,
  };
}

/** Whether the Idea Contributor sees the "Action Required" box. */
export function needsAction(
  idea: Pick<Idea, 'joinability' | 'requestedExecutorIds'>,
  roles: Pick<ViewerRoles, 'isIc'>,
  incomingProposalCount: number,
): boolean {
  if (!roles.isIc) return false;
  const takesRequests = idea.joinability === 'knock' || idea.joinability === 'invite-only';
  return (takesRequests && (idea.requestedExecutorIds ?? []).length > 0) || incomingProposalCount > 0;
}
