import { describe, expect, it } from 'vitest';
import type { Idea } from '../../../core/types/idea';
import { getPageSections, getViewerRoles, needsAction, readableTeamRecords, type RoleViewer } from './ideaViewerRoles';

const idea: Pick<Idea, 'status' | 'collaboratingIdeaIds'> & Parameters<typeof getViewerRoles>[0] = {
  icUserId: 'owner',
  executorIds: ['owner', 'exec', 'editexec', 'strat'],
  editorIds: ['editor', 'editexec'],
  strategistIds: ['strat'],
  visionStudioVisibleToExecutors: false,
  invitedUserIds: ['invited'],
  requestedExecutorIds: ['requester'],
  reportedBy: [],
  isConfidential: true,
  joinability: 'knock',
  status: 'active',
  collaboratingIdeaIds: ['other'],
};

const signedIn = (id: string, extra: Partial<NonNullable<RoleViewer>> = {}): RoleViewer => ({ id, ...extra });

// One character per column: team member, can edit, vision studio, invited, guest, report link,
// public section, collaborate box, stage list enabled, leave, archive, vote buttons enabled,
// then the confidential notice ("-" none, "i" signed in, "o" signed out).
const cases: [string, RoleViewer, string][] = [
  ['signed-out visitor', null, '000010100000o'],
  ['guest', signedIn('anon', { isAnonymous: true }), '000011110000i'],
  ['stranger', signedIn('stranger'), '000001110001i'],
  ['invited', signedIn('invited'), '000101000001i'],
  ['requester', signedIn('requester'), '000001110001i'],
  ['executor', signedIn('exec'), '100001000101-'],
  ['editor', signedIn('editor'), '010001111001i'],
  ['editor+executor', signedIn('editexec'), '110001001101-'],
  ['strategist', signedIn('strat'), '101001000101-'],
  ['owner', signedIn('owner'), '111000001011-'],
  ['administrator', signedIn('boss', { isAdmin: true }), '010001111001i'],
];

const bit = (value: boolean) => (value ? '1' : '0');

describe('idea viewer roles', () => {
  it.each(cases)('%s', (_name, viewer, expected) => {
    const roles = getViewerRoles(idea, viewer);
    const sections = getPageSections(idea, roles);
    const columns = [
      roles.isTeamMember,
      roles.canEdit,
      roles.canSeeVisionStudio,
      roles.isInvited,
      roles.isGuest,
      sections.reportLink,
      sections.publicSection,
      sections.collaborateBox,
      sections.stageListEnabled,
      sections.leaveButton,
      sections.archiveButton,
      sections.voteButtonsEnabled,
    ];
    const notice = { none: '-', 'signed-in': 'i', 'signed-out': 'o' }[sections.confidentialNotice];
    expect(columns.map(bit).join('') + notice).toBe(expected);
  });

  it('opens the vision studio to every executor when the idea allows it', () => {
    const open = { ...idea, visionStudioVisibleToExecutors: true };
    expect(getViewerRoles(open, signedIn('exec')).canSeeVisionStudio).toBe(true);
    expect(getViewerRoles(open, signedIn('stranger')).canSeeVisionStudio).toBe(false);
  });

  it('offers no report link without collaborating ideas, nor to someone who already reported', () => {
    const alone = getPageSections({ ...idea, collaboratingIdeaIds: [] }, getViewerRoles(idea, signedIn('stranger')));
    expect(alone.reportLink).toBe(false);
    const reported = { ...idea, reportedBy: ['stranger'] };
    expect(getPageSections(reported, getViewerRoles(reported, signedIn('stranger'))).reportLink).toBe(false);
  });

  it('does not offer archiving an archived idea', () => {
    const archived = { ...idea, status: 'archived' as const };
    expect(getPageSections(archived, getViewerRoles(archived, signedIn('owner'))).archiveButton).toBe(false);
  });

  it.each([
    ['knock with requests', { joinability: 'knock' as const, requestedExecutorIds: ['r'] }, 0, true],
    ['open with stale requests', { joinability: 'open' as const, requestedExecutorIds: ['r'] }, 0, false],
    ['invite-only without requests', { joinability: 'invite-only' as const, requestedExecutorIds: [] }, 0, false],
    ['open with a proposal', { joinability: 'open' as const, requestedExecutorIds: [] }, 1, true],
  ])('asks the Idea Contributor for action: %s', (_name, fields, proposals, expected) => {
    expect(needsAction(fields, { isIc: true }, proposals)).toBe(expected);
    expect(needsAction(fields, { isIc: false }, proposals)).toBe(false);
  });

  // Mirrors the server's read rules for tasks and resources: asking for more is refused there.
  it.each([
    ['signed-out visitor', null, 'open', '00'],
    ['guest', signedIn('anon', { isAnonymous: true }), 'open', '00'],
    ['stranger, library shut', signedIn('stranger'), 'shut', '00'],
    ['stranger, library open', signedIn('stranger'), 'open', '01'],
    ['invited, library shut', signedIn('invited'), 'shut', '00'],
    ['executor', signedIn('exec'), 'shut', '11'],
    ['owner', signedIn('owner'), 'shut', '11'],
    ['administrator', signedIn('boss', { isAdmin: true }), 'shut', '11'],
  ] as const)('lets the page follow tasks and resources: %s', (_name, viewer, library, expected) => {
    const lab = { isPublic: false, analysis: false, executionPreparation: false, resourceLibrary: library === 'open' };
    const readable = readableTeamRecords({ ...idea, researchLabVisibility: lab }, viewer);
    expect(bit(readable.tasks) + bit(readable.resources)).toBe(expected);
  });
});
