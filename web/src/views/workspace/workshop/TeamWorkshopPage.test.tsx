import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../../core/auth/AuthContext';
import { reportError } from '../../../core/errorReporting';
import { trackEvent } from '../../../core/services/analyticsService';
import { voteOnPlan } from '../../../core/services/firestoreService';
import { generateTasksFromRoadmapStep } from '../../../core/services/geminiService';
import { createTask, updateTaskStatus } from '../../../core/services/taskService';
import { THEME_STORAGE_KEY, ThemeProvider } from '../../../core/theme/ThemeContext';
import { useToast } from '../../../core/toast/ToastContext';
import type { AIReport } from '../../../core/types/aiReport';
import type { Idea } from '../../../core/types/idea';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { IdeaProgressStage } from '../../../core/vocabulary';
import type { KanbanBoardProps } from '../board/KanbanBoard';
import { useIdeaData, type IdeaData } from '../../ideas/detail/useIdeaData';
import { TeamWorkshopPage } from './TeamWorkshopPage';

vi.mock('../../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../../core/errorReporting', () => ({ reportError: vi.fn() }));
vi.mock('../../../core/services/analyticsService', () => ({ trackEvent: vi.fn(async () => undefined) }));
vi.mock('../../../core/services/firestoreService', () => ({ voteOnPlan: vi.fn(), updateExecutionRoadmap: vi.fn() }));
vi.mock('../../../core/services/geminiService', () => ({ generateTasksFromRoadmapStep: vi.fn() }));
vi.mock('../../../core/services/taskService', () => ({
  createTask: vi.fn(),
  updateTaskStatus: vi.fn(),
  assignTask: vi.fn(),
  updateTask: vi.fn(),
  deleteTask: vi.fn(),
}));
vi.mock('../../ideas/detail/useIdeaData', () => ({ useIdeaData: vi.fn() }));
// The board is tested on its own; here it only passes the page's callbacks on.
vi.mock('../board/KanbanBoard', () => ({
  KanbanBoard: (props: KanbanBoardProps) => (
    <div data-testid="board">
      <button onClick={() => void (async () => screenMoveResult.push(await props.onUpdateTaskStatus('t1', 'doing')))()}>move t1</button>
      <button onClick={() => void props.onQuickAddTask('Write the brief')}>quick add</button>
    </div>
  ),
}));
vi.mock('../board/TaskDetailModal', () => ({ TaskDetailModal: () => <p>task dialog</p> }));

let screenMoveResult: unknown[] = [];
const addToast = vi.fn();
const person = (id: string, extra: Partial<UserProfile> = {}): UserProfile => ({ id, displayName: `Person ${id}`, email: '', ...extra });
const owner = person('ic');
const executor = person('ex');
const other = person('ex2');

const report = { executionRoadmap: [{ action: 'Interview ten users', deliverable: 'Interview notes', tools: '', duration: '' }] } as unknown as AIReport;

const baseIdea: Idea = {
  id: 'i1',
  title: 'Solar Roofs',
  overview: 'Panels',
  icUserId: 'ic',
  status: 'active',
  joinability: 'open',
  progressStage: IdeaProgressStage.Prototyping,
  progressPercentage: 25,
  executorIds: ['ex', 'ex2'],
  editorIds: ['outsider-editor'],
  aiReport: report,
};

const task = (id: string, fields: Partial<Task> = {}): Task => ({ id, ideaId: 'i1', description: id, status: 'todo', priority: 'Medium', assigneeIds: [], ...fields });

function loaded(fields: Partial<IdeaData> = {}): IdeaData {
  return {
    idea: baseIdea,
    icUser: owner,
    tasks: [],
    executors: [executor, other],
    teamMembers: [owner, executor, other],
    incomingProposals: [],
    outgoingProposals: [],
    requestedExecutors: [],
    resources: [],
    isLoading: false,
    error: null,
    ...fields,
  };
}

function Where() {
  const location = useLocation();
  return <output data-testid="where">{`${location.pathname}${location.search}`}</output>;
}

function open(viewer: UserProfile | null, data: IdeaData, path = '/idea/i1/workshop') {
  vi.mocked(useAuth).mockReturnValue({ currentUser: viewer } as ReturnType<typeof useAuth>);
  vi.mocked(useIdeaData).mockReturnValue(data);
  return render(
    <ThemeProvider>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="/idea/:ideaId/workshop" element={<TeamWorkshopPage />} />
        </Routes>
        <Where />
      </MemoryRouter>
    </ThemeProvider>,
  );
}

const selectedTab = () => screen.getByRole('tab', { selected: true });

beforeEach(() => {
  window.localStorage.setItem(THEME_STORAGE_KEY, 'light');
  window.localStorage.setItem('hasSeenDarkModeIndicator', 'true');
  vi.mocked(useToast).mockReturnValue({ addToast, toasts: [], removeToast: vi.fn() });
  screenMoveResult = [];
});

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
  vi.useRealTimers();
});

describe('room states', () => {
  it.each([
    ['an error from the loader', executor, loaded({ error: 'Failed to load idea details.', idea: null }), 'Failed to load idea details.', 'Return to Dashboard', '/'],
    ['no idea', executor, loaded({ idea: null }), 'Idea not found', 'Return to Dashboard', '/'],
    ["no Idea Contributor's profile", executor, loaded({ icUser: null }), 'Idea not found', 'Return to Dashboard', '/'],
    ['no signed-in viewer', null, loaded(), 'Authentication Required', 'Go to Login', '/login'],
    ['a signed-in outsider', person('nobody'), loaded(), 'Access Denied', '← Return to Idea', '/idea/i1'],
    ['an administrator outside the team', person('admin', { isAdmin: true }), loaded(), 'Access Denied', '← Return to Idea', '/idea/i1'],
    ['an editor outside the team', person('outsider-editor'), loaded(), 'Access Denied', '← Return to Idea', '/idea/i1'],
  ])('%s', (_case, viewer, data, heading, link, target) => {
    open(viewer, data);
    expect(screen.getByRole('heading', { name: heading })).toBeTruthy();
    expect(screen.getByRole('link', { name: link }).getAttribute('href')).toBe(target);
    expect(screen.queryByText('Team Workshop')).toBeNull();
  });

  it('shows the placeholder while loading', () => {
    open(executor, loaded({ isLoading: true, idea: null }));
    expect(screen.getByRole('status', { name: 'Loading idea' })).toBeTruthy();
  });

  it('explains the refusals', () => {
    open(person('nobody'), loaded());
    expect(screen.getByText('You must be a team member to access the Team Workshop.')).toBeTruthy();
    cleanup();
    open(null, loaded());
    expect(screen.getByText('Please log in to access the Team Workshop.')).toBeTruthy();
  });

  it('lets the team in through the entrance and records the visit', async () => {
    open(executor, loaded());
    expect(screen.getByText('Entering Team Workshop...')).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Team Workshop' })).toBeTruthy();
    expect(trackEvent).toHaveBeenCalledWith('team_workshop_accessed', 'ex', 'i1');
    expect(await screen.findByTestId('board')).toBeTruthy();
  });

  it('ignores a failing usage event', async () => {
    vi.mocked(trackEvent).mockRejectedValueOnce(new Error('offline'));
    open(owner, loaded());
    expect(await screen.findByTestId('board')).toBeTruthy();
  });
});

describe('counters, suggestion and tabs', () => {
  const tasks = [
    task('mine', { assigneeIds: ['ex'], status: 'doing' }),
    task('open'),
    task('sub', { parentId: 'open', needsHelp: true }),
    task('helped', { assigneeIds: ['ex2'], needsHelp: true, status: 'done' }),
  ];
  const idea = {
    ...baseIdea,
    timelineEvents: [
      { taskId: 'a', taskDescription: 'Launch', completedAt: '' },
      { taskId: 'b', taskDescription: 'Ada LEFT the idea', completedAt: '' },
    ],
  };

  it('counts the work and badges the tabs', async () => {
    open(executor, loaded({ idea, tasks }));
    const chip = (key: string) => screen.getByTestId(`chip-${key}`).textContent;
    expect([chip('myTasks'), chip('readyToClaim'), chip('helpNeeded'), chip('teammates')]).toEqual([
      '1My tasks',
      '1Ready to claim',
      '2Help needed',
      '3teammates',
    ]);
    expect(['board', 'timeline', 'discussion'].map((tab) => screen.getByTestId(`badge-${tab}`).textContent)).toEqual(['3', '1', '3']);
    expect(screen.getByText('Continue my tasks')).toBeTruthy();
    expect(screen.getByText('1 task already assigned to you. Pick up where you left off.')).toBeTruthy();
    await screen.findByTestId('board');
  });

  it('suggests the next milestone and opens the timeline with its steps', async () => {
    open(executor, loaded());
    expect(screen.getByText('Review the next milestone')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Open now' }));
    expect(selectedTab().textContent).toContain('Timeline');
    expect(screen.getByRole('heading', { name: 'Project Timeline' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'List' }));
    expect(screen.getByDisplayValue('Interview ten users')).toBeTruthy();
  });

  it('opens the chat from "Ask the team"', async () => {
    open(executor, loaded());
    fireEvent.click(screen.getByRole('button', { name: 'Ask the team' }));
    expect(selectedTab().textContent).toBe('Chat3');
  });

  it.each([
    ['?tab=discussion', 'Chat', '/idea/i1/workshop'],
    ['?tab=timeline', 'Timeline', '/idea/i1/workshop'],
    ['?tab=chat', 'Tasks', '/idea/i1/workshop?tab=chat'],
    ['?tab=discussion&x=1', 'Chat', '/idea/i1/workshop?x=1'],
  ])('%s opens %s and leaves %s', async (search, tab, address) => {
    open(executor, loaded(), `/idea/i1/workshop${search}`);
    expect(selectedTab().textContent).toContain(tab);
    await waitFor(() => expect(screen.getByTestId('where').textContent).toBe(address));
  });
});

describe('plan vote', () => {
  const proposed = (approvals: string[], rejections: string[]) => ({
    ...baseIdea,
    icPlan: {
      status: 'proposed' as const,
      approvals,
      rejections: rejections.map((userId) => ({ userId, reason: 'More detail' })),
      phases: [{ id: 'p1', title: 'Discovery', description: 'Learn', steps: [{ id: 's1', text: 'Call five clinics' }] }],
    },
  });

  it('sends one vote for two quick clicks and takes votes again 500 ms after it ended', async () => {
    vi.useFakeTimers();
    let finish: () => void = () => undefined;
    vi.mocked(voteOnPlan).mockImplementation(() => new Promise<void>((done) => (finish = done)));
    open(executor, loaded({ idea: proposed([], []) }));
    const approve = screen.getByRole('button', { name: 'Approve Plan' });
    fireEvent.click(approve);
    fireEvent.click(approve);
    fireEvent.click(screen.getByRole('button', { name: 'Request Changes' }));
    expect(voteOnPlan).toHaveBeenCalledTimes(1);
    expect(voteOnPlan).toHaveBeenCalledWith('i1', 'ex', 'approve');
    await act(async () => finish());
    expect(addToast).toHaveBeenCalledWith('Plan approved!', 'success');
    await act(async () => vi.advanceTimersByTime(499));
    fireEvent.click(approve);
    expect(voteOnPlan).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTime(1));
    fireEvent.click(screen.getByRole('button', { name: 'Request Changes' }));
    expect(voteOnPlan).toHaveBeenCalledTimes(2);
    expect(voteOnPlan).toHaveBeenLastCalledWith('i1', 'ex', 'reject');
  });

  it('reports a failed vote and shows the failure', async () => {
    vi.mocked(voteOnPlan).mockRejectedValueOnce(new Error('down'));
    open(executor, loaded({ idea: proposed([], []) }));
    fireEvent.click(screen.getByRole('button', { name: 'Approve Plan' }));
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Failed to vote on plan.', 'error'));
    expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ component: 'TeamWorkshopPage', function: 'handleVoteOnPlan' }));
  });

  it('shows a rejecting executor their vote and lists them under Requested Changes', () => {
    open(executor, loaded({ idea: proposed(['ex2'], ['ex']) }));
    expect(screen.getByText('✓ You have voted.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Approve Plan' })).toBeNull();
    expect(within(screen.getByRole('list', { name: 'Requested Changes' })).getByText('Person ex')).toBeTruthy();
    expect(within(screen.getByRole('list', { name: 'Approvals' })).getByText('Person ex2')).toBeTruthy();
    expect(screen.getByText('Current Votes (1 / 2 Approved)')).toBeTruthy();
    expect(screen.getByText('Person ic has proposed a new plan for review. Executors must vote to approve it before work can continue.')).toBeTruthy();
    expect(screen.getByText('Call five clinics')).toBeTruthy();
  });

  it('gives the Idea Contributor no buttons and its own wording', () => {
    open(owner, loaded({ idea: proposed([], []) }));
    expect(screen.getByText(/^You have proposed a new plan for review\./)).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Approve Plan' })).toBeNull();
    expect(screen.queryByText('✓ You have voted.')).toBeNull();
  });

  it('hides the panel once the plan is approved', () => {
    open(executor, loaded({ idea: { ...proposed(['ex'], []), icPlan: { ...proposed(['ex'], []).icPlan, status: 'approved' } } }));
    expect(screen.queryByText('New Execution Plan Proposed')).toBeNull();
  });
});

describe('task generation and board handlers', () => {
  const openTimeline = () => {
    open(owner, loaded(), '/idea/i1/workshop?tab=timeline');
    fireEvent.click(screen.getByRole('button', { name: 'List' }));
    fireEvent.click(screen.getByRole('button', { name: '🤖 Gen Tasks' }));
  };

  it('creates one task per description, in order, and counts them', async () => {
    vi.mocked(generateTasksFromRoadmapStep).mockResolvedValue(['Draft questions', 'Book calls']);
    vi.mocked(createTask).mockImplementation(async (input) => ({ ...input, id: input.description }));
    openTimeline();
    expect(screen.getByRole('button', { name: '...' })).toHaveProperty('disabled', true);
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Created 2 tasks successfully!', 'success'));
    expect(generateTasksFromRoadmapStep).toHaveBeenCalledWith(expect.objectContaining({ action: 'Interview ten users', deliverable: 'Interview notes' }));
    expect(vi.mocked(createTask).mock.calls.map(([input]) => input)).toEqual([
      { ideaId: 'i1', description: 'Draft questions', status: 'todo', assigneeIds: [], priority: 'Medium' },
      { ideaId: 'i1', description: 'Book calls', status: 'todo', assigneeIds: [], priority: 'Medium' },
    ]);
    expect(screen.getByRole('button', { name: '🤖 Gen Tasks' })).toBeTruthy();
  });

  it('stops at a failed creation, keeps the earlier tasks and reports it', async () => {
    vi.mocked(generateTasksFromRoadmapStep).mockResolvedValue(['One', 'Two', 'Three']);
    vi.mocked(createTask)
      .mockResolvedValueOnce(task('One'))
      .mockRejectedValueOnce(new Error('refused'));
    openTimeline();
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Failed to generate tasks.', 'error'));
    expect(createTask).toHaveBeenCalledTimes(2);
    expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ component: 'TeamWorkshopPage', function: 'handleGenerateTasks' }));
    expect(screen.getByRole('button', { name: '🤖 Gen Tasks' })).toBeTruthy();
  });

  it('reports a refused move and tells the board to put the card back', async () => {
    vi.mocked(updateTaskStatus).mockRejectedValueOnce(new Error('Only assigned members can move this task to Doing or Done.'));
    open(executor, loaded({ tasks: [task('t1')] }));
    fireEvent.click(await screen.findByRole('button', { name: 'move t1' }));
    await waitFor(() => expect(screenMoveResult).toEqual([false]));
    expect(addToast).toHaveBeenCalledWith('Failed to update task status.', 'error');
    expect(reportError).toHaveBeenCalledWith(expect.any(Error), expect.objectContaining({ component: 'TeamWorkshopPage', function: 'handleUpdateTaskStatus' }));
  });

  it('adds a quick task as Medium in To Do', async () => {
    vi.mocked(createTask).mockImplementation(async (input) => ({ ...input, id: 'new' }));
    open(executor, loaded());
    fireEvent.click(await screen.findByRole('button', { name: 'quick add' }));
    await waitFor(() => expect(addToast).toHaveBeenCalledWith('Task created!', 'success'));
    expect(createTask).toHaveBeenCalledWith({ ideaId: 'i1', description: 'Write the brief', status: 'todo', assigneeIds: [], priority: 'Medium' });
  });
});
