import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import { getIdea } from '../../core/services/ideaReads';
import { getUsersByIds } from '../../core/services/userProfiles';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { findMemberTasks } from './memberTasks';
import NewMemberOnboardingPage from './NewMemberOnboardingPage';
import { fakeAuth, renderAt } from './testing';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../core/services/ideaReads', () => ({ getIdea: vi.fn() }));
vi.mock('../../core/services/userProfiles', () => ({ getUsersByIds: vi.fn() }));
vi.mock('./memberTasks', () => ({ findMemberTasks: vi.fn() }));

const me: UserProfile = { id: 'me', displayName: 'Newbie', email: 'n@x.io', role: 'executor' };
const guide: UserProfile = { id: 'ic', displayName: 'Ada', email: 'a@x.io', role: 'ic', avatarUrl: '/api/?name=a' };
const idea: Idea = {
  id: 'i1',
  title: 'Solar Bikes',
  overview: 'Bikes that charge themselves.',
  progressStage: 'Initial Team Building',
  progressPercentage: 5,
  status: 'active',
  icUserId: 'ic',
  executorIds: ['me'],
};

const where = () => screen.getByTestId('where').textContent;

function open(user: UserProfile | null = me) {
  vi.mocked(useAuth).mockReturnValue(fakeAuth({ currentUser: user }));
  renderAt(<NewMemberOnboardingPage />, '/idea/i1/onboard', '/idea/:ideaId/onboard');
}

/** Presses Next and lets the fade pass. */
function next() {
  fireEvent.click(screen.getByRole('button', { name: 'Next →' }));
  act(() => vi.advanceTimersByTime(300));
}

describe('NewMemberOnboardingPage', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    vi.mocked(getIdea).mockResolvedValue(idea);
    vi.mocked(findMemberTasks).mockResolvedValue([]);
    vi.mocked(getUsersByIds).mockResolvedValue([guide]);
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('walks the four steps with the fade and enters the workshop 500 ms after the box is ticked', async () => {
    vi.mocked(findMemberTasks).mockResolvedValue([
      { id: 't1', description: 'Set up the repo' },
      { id: 't2', description: 'Welcome to the team! Introduce yourself.' },
    ]);
    open();
    expect(screen.getByText('Loading Onboarding Sequence...')).toBeTruthy();
    expect(await screen.findByRole('heading', { name: 'Welcome to Solar Bikes!' })).toBeTruthy();
    expect(findMemberTasks).toHaveBeenCalledWith('i1', 'me');
    expect(getUsersByIds).toHaveBeenCalledWith(['ic']);
    expect(screen.getByText('Stage: Initial Team Building')).toBeTruthy();
    expect(screen.getByText('“Bikes that charge themselves.”')).toBeTruthy();
    expect(screen.getByText('Your guide on this mission is the Idea Contributor, Ada.')).toBeTruthy();

    vi.useFakeTimers();
    fireEvent.click(screen.getByRole('button', { name: 'Next →' }));
    act(() => vi.advanceTimersByTime(299));
    expect(screen.queryByRole('heading', { name: 'Meet Your Crew' })).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    // The only other member is the Idea Contributor, shown as the crew.
    expect(screen.getByRole('heading', { name: 'Meet Your Crew' })).toBeTruthy();
    expect(screen.getByText('Idea Contributor')).toBeTruthy();
    expect(screen.getByText('Ada')).toBeTruthy();

    next();
    expect(screen.getByText('TASK ASSIGNED')).toBeTruthy();
    expect(screen.getByText('Welcome to the team! Introduce yourself.')).toBeTruthy();

    next();
    const enter = screen.getByRole('button', { name: 'Enter the Workshop' });
    expect(enter).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('checkbox', { name: "I'm ready to contribute!" }));
    expect(enter).toHaveProperty('disabled', false);
    fireEvent.click(enter);
    expect(screen.getByRole('button', { name: 'Entering...' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(499));
    expect(where()).toBe('/idea/i1/onboard');
    act(() => vi.advanceTimersByTime(1));
    expect(where()).toBe('/idea/i1?onboarded=true');
  });

  it('marks finished steps with a tick and the current one', async () => {
    open();
    await screen.findByRole('heading', { name: 'Welcome to Solar Bikes!' });
    vi.useFakeTimers();
    next();
    const steps = screen.getAllByRole('listitem').slice(0, 4);
    expect(steps.map((step) => step.textContent)).toEqual(['✓Mission Brief', '2Meet the Crew', '3First Objective', '4Final Check']);
    expect(steps[1].getAttribute('aria-current')).toBe('step');
  });

  it('leaves the member out of the crew and says when no task is assigned yet', async () => {
    vi.mocked(getUsersByIds).mockResolvedValue([guide, me]);
    vi.mocked(getIdea).mockResolvedValue({ ...idea, title: '', executorIds: ['me'] });
    open();
    expect(await screen.findByRole('heading', { name: 'Welcome to Untitled Idea!' })).toBeTruthy();
    vi.useFakeTimers();
    next();
    expect(screen.queryByText('Newbie')).toBeNull();
    next();
    expect(screen.getByText('Your first task is being assigned. It will appear on the project board shortly.')).toBeTruthy();
  });

  it('tells the first executor who leads with them when no one else is on the team', async () => {
    vi.mocked(getUsersByIds).mockResolvedValue([]);
    open();
    // The guide's profile is missing: the view still opens rather than waiting forever.
    expect(await screen.findByRole('heading', { name: 'Welcome to Solar Bikes!' })).toBeTruthy();
    vi.useFakeTimers();
    next();
    expect(
      screen.getByText("You're the first Executor to join! You'll be leading the charge with the Idea Contributor."),
    ).toBeTruthy();
  });

  it.each([
    ['the idea does not exist', () => vi.mocked(getIdea).mockResolvedValue(null)],
    ['the idea cannot be read', () => vi.mocked(getIdea).mockRejectedValue(new Error('unavailable'))],
  ])('goes to the dashboard when %s', async (_case, arrange) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    arrange();
    open();
    await waitFor(() => expect(where()).toBe('/'));
  });

  it('goes to the dashboard without a signed-in user', () => {
    open(null);
    expect(where()).toBe('/');
    expect(getIdea).not.toHaveBeenCalled();
  });
});
