import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { reportError } from '../../../../core/errorReporting';
import { approveJoinRequest, declineJoinRequest, updateIdea, voteOnPlan } from '../../../../core/services/firestoreService';
import { useToast } from '../../../../core/toast/ToastContext';
import type { Idea } from '../../../../core/types/idea';
import type { UserProfile } from '../../../../core/types/user';
import { IdeaSettingsOverlay } from './IdeaSettingsOverlay';
import { CHANGE_REASON_PROMPT } from './ProposedPlanSection';
import type { SettingsViewer } from './settingsAccess';

vi.mock('../../../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../../../../core/services/firestoreService', () => ({
  voteOnPlan: vi.fn(),
  approveJoinRequest: vi.fn(),
  declineJoinRequest: vi.fn(),
  updateIdea: vi.fn(),
}));

const person = (id: string, displayName: string): UserProfile => ({ id, displayName, email: `${id}@x.io` });
const ic = person('ic', 'Iris');
const eve = person('eve', 'Eve');
const sam = person('sam', 'Sam');
const rex = person('rex', 'Rex');

const baseIdea: Idea = {
  id: 'idea1',
  title: 'Solar Roofs',
  overview: 'Cheap panels',
  icUserId: 'ic',
  status: 'active',
  joinability: 'knock',
  progressStage: 'Initial Team Building',
  progressPercentage: 5,
  executorIds: ['ic', 'eve', 'sam'],
  editorIds: ['eve'],
  researchLabVisibility: { isPublic: true, analysis: false, executionPreparation: true, resourceLibrary: true },
  icPlan: {
    status: 'proposed',
    approvals: ['sam'],
    rejections: [],
    phases: [{ id: 'p1', title: 'Discovery', description: 'Learn', steps: [{ id: 's1', text: 'Interview roofers' }] }],
  },
};

const viewerOf = (uid: string, fields: Partial<SettingsViewer> = {}): SettingsViewer => ({
  uid,
  isIc: false,
  isEditor: false,
  isExecutor: false,
  canEdit: false,
  isAdmin: false,
  ...fields,
});

const addToast = vi.fn();
const onClose = vi.fn();
const onDeleteRequested = vi.fn();

function overlay(viewer: SettingsViewer, idea: Idea = baseIdea) {
  return (
    <IdeaSettingsOverlay
      idea={idea}
      icUser={ic}
      executors={[ic, eve, sam]}
      requestedExecutors={[rex]}
      teamMembers={[ic, eve, sam]}
      viewer={viewer}
      onClose={onClose}
      onDeleteRequested={onDeleteRequested}
    />
  );
}

const heading = (name: string) => screen.queryByRole('heading', { name });
const button = (name: string) => screen.getByRole<HTMLButtonElement>('button', { name });
const box = (name: string) => screen.getByRole<HTMLInputElement>('checkbox', { name });

describe('IdeaSettingsOverlay', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    vi.mocked(useToast).mockReturnValue({ toasts: [], addToast, removeToast: vi.fn() });
    for (const operation of [voteOnPlan, approveJoinRequest, declineJoinRequest, updateIdea]) vi.mocked(operation).mockResolvedValue();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  describe('who sees what', () => {
    const owner = viewerOf('ic', { isIc: true, isExecutor: true, canEdit: true });
    const editor = viewerOf('eve', { isEditor: true, canEdit: true });
    const editorExecutor = viewerOf('eve', { isEditor: true, isExecutor: true, canEdit: true });
    const admin = viewerOf('zed', { isAdmin: true, canEdit: true });
    const executor = viewerOf('sam', { isExecutor: true });
    // Join Requests, Editor Permissions, Vision Studio Permissions, Danger Zone, visibility editable
    it.each([
      ['the Idea Contributor', owner, [true, true, true, true, true]],
      ['an editor', editor, [true, false, false, false, true]],
      ['an editor who is also an executor', editorExecutor, [true, false, false, false, true]],
      ['an administrator', admin, [false, true, true, true, true]],
      ['a plain executor', executor, [false, false, false, false, false]],
    ])('%s', (_who, viewer, [joins, editors, studio, danger, editsVisibility]) => {
      render(overlay(viewer));
      expect(heading('Settings')).toBeTruthy();
      expect(heading('New Execution Plan Proposed')).toBeTruthy();
      expect(heading('Research Lab Visibility')).toBeTruthy();
      expect(!!heading('Join Requests')).toBe(joins);
      expect(!!heading('Editor Permissions')).toBe(editors);
      expect(!!heading('Vision Studio Permissions')).toBe(studio);
      expect(!!heading('Danger Zone')).toBe(danger);
      expect(!!screen.queryByRole('button', { name: 'Save Visibility Settings' })).toBe(editsVisibility);
      expect(box('Is Public').disabled).toBe(!editsVisibility);
    });

    it('hides the join requests of an open idea and the plan section without a proposed plan', () => {
      render(overlay(viewerOf('ic', { isIc: true, canEdit: true }), { ...baseIdea, joinability: 'open', icPlan: undefined }));
      expect(heading('Join Requests')).toBeNull();
      expect(heading('New Execution Plan Proposed')).toBeNull();
    });
  });

  it('closes on a click beside the panel and asks the page to confirm a delete', () => {
    render(overlay(viewerOf('ic', { isIc: true, canEdit: true })));
    fireEvent.click(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('settings-backdrop'));
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.click(button('Delete Idea'));
    expect(onDeleteRequested).toHaveBeenCalledTimes(1);
  });

  it('closes on Escape, unless a dialog opened over it takes the key', () => {
    const { unmount } = render(overlay(viewerOf('ic', { isIc: true, canEdit: true })));
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
    unmount();

    render(
      <>
        {overlay(viewerOf('ic', { isIc: true, canEdit: true }))}
        <div role="dialog" aria-modal="true" aria-label="Confirm delete" />
      </>,
    );
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  describe('research lab visibility', () => {
    const owner = viewerOf('ic', { isIc: true, canEdit: true });

    it('enables saving only while the ticks differ from the stored record, and saves them', async () => {
      render(overlay(owner));
      expect(['Is Public', 'Analysis', 'Execution Preparation', 'Resource Library'].map((name) => box(name).checked)).toEqual([true, false, true, true]);
      expect(button('Save Visibility Settings').disabled).toBe(true);
      fireEvent.click(box('Analysis'));
      expect(button('Save Visibility Settings').disabled).toBe(false);
      fireEvent.click(box('Analysis'));
      expect(button('Save Visibility Settings').disabled).toBe(true);

      fireEvent.click(box('Resource Library'));
      fireEvent.click(button('Save Visibility Settings'));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith('Visibility settings updated!', 'success'));
      expect(updateIdea).toHaveBeenCalledWith('idea1', {
        researchLabVisibility: { isPublic: true, analysis: false, executionPreparation: true, resourceLibrary: false },
      });
    });

    it('treats a missing record as every tab visible', () => {
      render(overlay(owner, { ...baseIdea, researchLabVisibility: undefined }));
      expect(box('Analysis').checked).toBe(true);
      expect(button('Save Visibility Settings').disabled).toBe(true);
    });

    it('resets the working copy when the stored record changes', () => {
      const { rerender } = render(overlay(owner));
      fireEvent.click(box('Is Public'));
      expect(box('Is Public').checked).toBe(false);
      const stored = { isPublic: true, analysis: true, executionPreparation: true, resourceLibrary: true };
      rerender(overlay(owner, { ...baseIdea, researchLabVisibility: stored }));
      expect(box('Is Public').checked).toBe(true);
      expect(box('Analysis').checked).toBe(true);
      expect(button('Save Visibility Settings').disabled).toBe(true);
    });

    it('toasts a failed save', async () => {
      vi.mocked(updateIdea).mockRejectedValue(new Error('denied'));
      render(overlay(owner));
      fireEvent.click(box('Analysis'));
      fireEvent.click(button('Save Visibility Settings'));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith('Failed to save visibility settings.', 'error'));
      expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ component: 'IdeaDetailPage', function: 'handleSaveVisibility' }));
    });
  });

  describe('proposed plan', () => {
    const eveExecutor = viewerOf('eve', { isExecutor: true });

    it('shows the plan, the tally and who approved', () => {
      render(overlay(eveExecutor));
      const plan = heading('New Execution Plan Proposed')!.closest('section')!;
      expect(plan.textContent).toContain('Iris has proposed a new plan for review.');
      expect(within(plan).getByText('Discovery')).toBeTruthy();
      expect(within(plan).getByText('Interview roofers')).toBeTruthy();
      expect(plan.textContent).toContain('Current Votes (1 / 3 Approved)');
      expect(within(plan).getByText('Sam')).toBeTruthy();
    });

    it('tells a voter they have voted instead of offering the buttons', () => {
      render(overlay(viewerOf('sam', { isExecutor: true })));
      expect(screen.getByText('✓ You have voted.')).toBeTruthy();
      expect(screen.queryByRole('button', { name: 'Approve Plan' })).toBeNull();
    });

    it.each([
      ['cancelled', null],
      ['left blank', '   '],
    ])('aborts a change request whose reason is %s', (_case, answer) => {
      const prompt = vi.spyOn(window, 'prompt').mockReturnValue(answer);
      render(overlay(eveExecutor));
      fireEvent.click(button('Request Changes'));
      expect(prompt).toHaveBeenCalledWith(CHANGE_REASON_PROMPT);
      expect(voteOnPlan).not.toHaveBeenCalled();
    });

    it('sends a change request with its reason', async () => {
      vi.spyOn(window, 'prompt').mockReturnValue(' Too vague ');
      render(overlay(eveExecutor));
      fireEvent.click(button('Request Changes'));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith('Your vote has been cast!', 'success'));
      expect(voteOnPlan).toHaveBeenCalledWith('idea1', 'eve', 'reject', 'Too vague');
    });

    it('casts one vote for a double click and holds the guard for 500 ms after the call', async () => {
      vi.useFakeTimers();
      render(overlay(eveExecutor));
      fireEvent.click(button('Approve Plan'));
      fireEvent.click(button('Approve Plan'));
      await act(async () => {
        await Promise.resolve();
      });
      expect(voteOnPlan).toHaveBeenCalledTimes(1);
      expect(voteOnPlan).toHaveBeenCalledWith('idea1', 'eve', 'approve', '');
      fireEvent.click(button('Approve Plan'));
      act(() => vi.advanceTimersByTime(499));
      fireEvent.click(button('Approve Plan'));
      expect(voteOnPlan).toHaveBeenCalledTimes(1);
      act(() => vi.advanceTimersByTime(1));
      fireEvent.click(button('Approve Plan'));
      expect(voteOnPlan).toHaveBeenCalledTimes(2);
    });

    it('toasts a failed vote', async () => {
      vi.mocked(voteOnPlan).mockRejectedValue(new Error('closed'));
      render(overlay(eveExecutor));
      fireEvent.click(button('Approve Plan'));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith('Failed to cast vote.', 'error'));
      expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ function: 'handleVoteOnPlan' }));
    });
  });

  describe('join requests', () => {
    const owner = viewerOf('ic', { isIc: true, canEdit: true });

    it.each([
      ['Approve', approveJoinRequest, ['idea1', 'rex', 'ic'], 'Join request approved.', 'success'],
      ['Decline', declineJoinRequest, ['idea1', 'rex'], 'Join request declined.', 'info'],
    ] as const)('%s answers the request', async (label, operation, args, toast, kind) => {
      render(overlay(owner));
      fireEvent.click(button(label));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith(toast, kind));
      expect(operation).toHaveBeenCalledWith(...args);
    });

    it.each([
      ['Approve', approveJoinRequest, 'Failed to approve request.', 'handleApproveRequest'],
      ['Decline', declineJoinRequest, 'Failed to decline request.', 'handleDeclineRequest'],
    ] as const)('%s toasts its failure', async (label, operation, toast, fn) => {
      vi.mocked(operation).mockRejectedValue(new Error('gone'));
      render(overlay(owner));
      fireEvent.click(button(label));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith(toast, 'error'));
      expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ component: 'IdeaDetailPage', function: fn }));
    });

    it('says when nobody is waiting', () => {
      render(<IdeaSettingsOverlay {...overlay(owner).props} requestedExecutors={[]} />);
      expect(screen.getByText('No pending join requests.')).toBeTruthy();
    });
  });

  describe('permissions', () => {
    const owner = viewerOf('ic', { isIc: true, canEdit: true });

    it('saves the ticked editors, never offering the Idea Contributor', async () => {
      render(overlay(owner));
      const section = heading('Editor Permissions')!.closest('section')!;
      expect(within(section).queryByRole('checkbox', { name: 'Iris' })).toBeNull();
      expect(within(section).getByRole<HTMLInputElement>('checkbox', { name: 'Eve' }).checked).toBe(true);
      fireEvent.click(within(section).getByRole('checkbox', { name: 'Eve' }));
      fireEvent.click(within(section).getByRole('checkbox', { name: 'Sam' }));
      fireEvent.click(button('Save Editor Permissions'));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith('Editor permissions updated!', 'success'));
      expect(updateIdea).toHaveBeenCalledWith('idea1', { editorIds: ['sam'] });
    });

    it('saves the studio permissions together', async () => {
      render(overlay(owner));
      const section = heading('Vision Studio Permissions')!.closest('section')!;
      fireEvent.click(within(section).getByRole('checkbox', { name: 'Allow all executors to view (read-only)' }));
      fireEvent.click(within(section).getByRole('checkbox', { name: 'Sam' }));
      fireEvent.click(button('Save Studio Permissions'));
      await waitFor(() => expect(addToast).toHaveBeenCalledWith('Vision Studio permissions updated!', 'success'));
      expect(updateIdea).toHaveBeenCalledWith('idea1', { visionStudioVisibleToExecutors: true, strategistIds: ['sam'] });
    });

    it('says when there are no other executors', () => {
      render(<IdeaSettingsOverlay {...overlay(owner).props} executors={[ic]} />);
      expect(screen.getAllByText('No other executors on the team yet.')).toHaveLength(2);
    });
  });
});
