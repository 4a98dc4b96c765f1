import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup } from '@testing-library/react';
import type { RoadmapStep } from '../../../core/types/aiReport';
import { ProjectTimeline, type ProjectTimelineProps } from './ProjectTimeline';

const roadmap: RoadmapStep[] = [
  { action: 'Interview users', tools: 'Calls', deliverable: 'Notes', duration: '1 week' },
  { action: 'Build prototype', tools: 'React', deliverable: 'Demo', duration: '1 week' },
];
const created = '2026-03-01T00:00:00Z';
const events = [
  { taskId: 't1', taskDescription: 'Landing page', completedAt: '2026-03-06T00:00:00Z' },
  { taskId: 't2', taskDescription: 'Dana left the idea', completedAt: '2026-03-07T00:00:00Z' },
];

function show(overrides: Partial<ProjectTimelineProps> = {}) {
  const props: ProjectTimelineProps = {
    roadmap,
    timelineEvents: events,
    ideaCreatedAt: created,
    onGenerateTasks: vi.fn(),
    isGeneratingTasksForStep: null,
    isCurrentUserTheIC: true,
    onUpdateRoadmap: vi.fn(async () => undefined),
    ...overrides,
  };
  return { props, ...render(<ProjectTimeline {...props} />) };
}

afterEach(cleanup);

describe('ProjectTimeline', () => {
  it('charts milestones and steps over week columns, leaving out departures', () => {
    show();
    const chart = screen.getByRole('table', { name: 'Timeline chart' });
    expect(within(chart).getAllByRole('columnheader').map((cell) => cell.textContent)).toEqual(['Task / Milestone', 'Week 1', 'Week 2', 'Week 3']);
    expect(within(chart).queryByText(/left the idea/)).toBeNull();
    expect(within(chart).getByText('✓ Landing page')).toBeTruthy();
    expect(screen.getByText('2 wk')).toBeTruthy();
  });

  it('titles a row with its step or milestone once the pointer reaches it', () => {
    show();
    const landing = screen.getByText('✓ Landing page').closest('[role="row"]') as HTMLElement;
    fireEvent.pointerOver(screen.getByText('✓ Landing page'));
    expect(landing.title).toBe(`Milestone: Landing page\nCompleted: ${new Date('2026-03-06T00:00:00Z').toLocaleDateString()}`);
    const prototype = screen.getAllByText('Build prototype')[0].closest('[role="row"]') as HTMLElement;
    fireEvent.pointerOver(prototype);
    expect(prototype.title).toBe('Action: Build prototype\nDeliverable: Demo\nDuration: 1 week');
  });

  it('draws a long roadmap in full, its later rows added after the first screenful', async () => {
    const long = Array.from({ length: 120 }, (_, i) => ({ ...roadmap[0], action: `Step ${i + 1}` }));
    show({ roadmap: long });
    const chart = screen.getByRole('table', { name: 'Timeline chart' });
    expect(within(chart).getByText('Step 1', { selector: '[role="cell"]' })).toBeTruthy();
    expect(await within(chart).findByText('Step 120', { selector: '[role="cell"]' })).toBeTruthy();
  });

  it('shows the empty chart text when a step has no duration and nothing is done', () => {
    show({ roadmap: [{ ...roadmap[0], duration: '' }], timelineEvents: [] });
    expect(screen.getByText('No timeline data available.')).toBeTruthy();
  });

  it('lets the Idea Contributor edit, cancel back to the stored value and save the edited copy', async () => {
    const { props } = show();
    fireEvent.click(screen.getByRole('button', { name: 'List' }));
    const action = screen.getByLabelText('Step 1 action') as HTMLInputElement;
    expect(action.readOnly).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Edit Roadmap' }));
    fireEvent.change(action, { target: { value: 'Survey users' } });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect((screen.getByLabelText('Step 1 action') as HTMLInputElement).value).toBe('Interview users');

    fireEvent.click(screen.getByRole('button', { name: 'Edit Roadmap' }));
    fireEvent.change(screen.getByLabelText('Step 2 duration'), { target: { value: '3 weeks' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save Changes' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Edit Roadmap' })).toBeTruthy());
    expect(props.onUpdateRoadmap).toHaveBeenCalledWith([roadmap[0], { ...roadmap[1], duration: '3 weeks' }]);

    fireEvent.click(screen.getAllByRole('button', { name: '🤖 Gen Tasks' })[1]);
    expect(props.onGenerateTasks).toHaveBeenCalledWith(roadmap[1], 1);
  });

  it('gives other members the table without the edit bar or the AI column', () => {
    show({ isCurrentUserTheIC: false });
    fireEvent.click(screen.getByRole('button', { name: 'List' }));
    expect(screen.queryByRole('button', { name: 'Edit Roadmap' })).toBeNull();
    expect(screen.queryByRole('columnheader', { name: 'AI' })).toBeNull();
    expect(screen.getByText('✓ Completed')).toBeTruthy();
  });

  it('leaves full screen from the backdrop', () => {
    show();
    fireEvent.click(screen.getByRole('button', { name: 'Full screen' }));
    fireEvent.click(screen.getByTestId('full-screen-backdrop'));
    expect(screen.getByRole('button', { name: 'Full screen' })).toBeTruthy();
  });
});
