import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Idea } from '../../../core/types/idea';
import { studioRoles, workingCopy } from './visionRules';
import { VisionStudio } from './VisionStudio';

vi.mock('../../../core/errorReporting', () => ({ reportError: vi.fn() }));

const idea = (changes: Partial<Idea> = {}): Idea =>
  ({ id: 'i1', title: 'Clinic Desk', icUserId: 'ic', executorIds: ['ex'], strategistIds: ['st'], status: 'active', progressStage: 'Ideation', overview: '', progressPercentage: 0, ...changes }) as Idea;

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('studio roles and the working copy', () => {
  it.each([
    ['ic', false, { planEditor: true, mayView: true, locked: false }],
    ['st', false, { planEditor: true, mayView: true, locked: false }],
    ['ex', true, { planEditor: false, mayView: true, locked: true }],
    ['ex', false, { planEditor: false, mayView: false, locked: true }],
    ['stranger', true, { planEditor: false, mayView: false, locked: true }],
  ])('%s (visible to executors: %s)', (viewer, visible, roles) => {
    expect(studioRoles(idea({ visionStudioVisibleToExecutors: visible }), viewer)).toEqual(roles);
  });

  it('starts an idea without a plan from a root carrying its title', () => {
    expect(workingCopy(idea()).mindMapData).toEqual({ id: 'root', text: 'Clinic Desk', children: [] });
    expect(workingCopy(idea({ title: '' })).mindMapData.text).toBe('Central Idea');
  });
});

describe('saving', () => {
  const show = (onSavePlan: (plan: unknown, propose: boolean) => Promise<number>, isLocked = false, shown = idea()) => {
    const addToast = vi.fn();
    const view = render(<VisionStudio idea={shown} viewerId="ic" isLocked={isLocked} onSavePlan={onSavePlan} addToast={addToast} />);
    return { addToast, view };
  };

  it('saves once for two quick presses and toasts the proposal', async () => {
    let finish: (revision: number) => void = () => undefined;
    const onSavePlan = vi.fn(() => new Promise<number>((done) => (finish = done)));
    const { addToast } = show(onSavePlan);
    fireEvent.click(screen.getByRole('button', { name: 'Propose to Team for Voting' }));
    fireEvent.click(screen.getByRole('button', { name: 'Proposing...' }));
    expect(screen.getByRole('button', { name: 'Saving...' })).toHaveProperty('disabled', true);
    await act(async () => finish(1));
    expect(onSavePlan).toHaveBeenCalledTimes(1);
    expect(onSavePlan).toHaveBeenCalledWith(expect.objectContaining({ mindMapData: { id: 'root', text: 'Clinic Desk', children: [] } }), true);
    expect(addToast).toHaveBeenCalledWith('Plan proposed to the team for voting!', 'success');
  });

  it('keeps unsaved edits when another editor saves, and says so', async () => {
    const onSavePlan = vi.fn(async () => 1);
    const { view, addToast } = show(onSavePlan);
    fireEvent.click(screen.getAllByRole('button', { expanded: false })[0]);
    fireEvent.change(screen.getAllByRole('textbox')[0], { target: { value: 'A calmer waiting room' } });
    view.rerender(
      <VisionStudio
        idea={idea({ icPlan: { status: 'draft', approvals: [], rejections: [], phases: [], keyQuestions: { q1: 'Theirs' }, revision: 1 } })}
        viewerId="ic"
        isLocked={false}
        onSavePlan={onSavePlan}
        addToast={addToast}
      />,
    );
    expect(screen.getByRole('alert').textContent).toContain('Someone else saved this plan');
    expect((screen.getAllByRole('textbox')[0] as HTMLTextAreaElement).value).toBe('A calmer waiting room');
    fireEvent.click(screen.getByRole('button', { name: 'Load the latest plan' }));
    await waitFor(() => expect((screen.getAllByRole('textbox')[0] as HTMLTextAreaElement).value).toBe('Theirs'));
  });

  it('toasts a failed save and lets the user try again', async () => {
    vi.useFakeTimers();
    const onSavePlan = vi.fn().mockRejectedValueOnce(new Error('down')).mockResolvedValueOnce(2);
    const { addToast } = show(onSavePlan);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save Draft' })));
    expect(addToast).toHaveBeenCalledWith('Failed to save the plan.', 'error');
    await act(async () => vi.advanceTimersByTime(300));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save Draft' })));
    expect(addToast).toHaveBeenLastCalledWith('Draft saved!', 'success');
  });

  it('shows executors the lock banner and no footer', () => {
    show(vi.fn(), true);
    expect(screen.getByText('This plan is currently locked. To make changes, a new version must be proposed by an IC or Strategist.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Save Draft' })).toBeNull();
  });
});
