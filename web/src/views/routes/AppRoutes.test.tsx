import { render, screen } from '@testing-library/react';
import { Suspense } from 'react';
import { MemoryRouter, useLocation, useNavigationType } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import type { UserProfile } from '../../core/types/user';
import { AppRoutes } from './AppRoutes';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));

// These tests cover the routing, not the views: views that read the backend or the signed-in
// context when drawn are stood in for by headings with their names.
const { standIn } = vi.hoisted(() => ({
  standIn: async (name: string) => {
    const { createElement } = await import('react');
    return { default: () => createElement('h1', null, name) };
  },
}));
vi.mock('../auth/LoginPage', () => standIn('Sign in'));
vi.mock('../auth/SignupPage', () => standIn('Sign up'));
vi.mock('../auth/RoleSelectionPage', () => standIn('Choose your role'));
vi.mock('../auth/NewMemberOnboardingPage', () => standIn('New member onboarding'));
vi.mock('../profile/ProfilePage', () => standIn('Profile'));
vi.mock('../dashboard/DashboardPage', () => standIn('Dashboard'));
vi.mock('../ideas/CreateIdeaPage', () => standIn('Create idea'));
vi.mock('../ideas/IdeaPage', () => standIn('Idea'));
vi.mock('../workspace/ExecutorOnboardingPage', () => standIn('Executor onboarding'));
vi.mock('../workspace/workshop/TeamWorkshopPage', () => standIn('Team workshop'));
vi.mock('../city/PublicSquarePage', () => standIn('Public square'));
vi.mock('../studios/VisionStudioPage', () => standIn('Vision studio'));
vi.mock('../research/ResearchLabPage', () => standIn('Research lab'));
vi.mock('../monetization/MonetizationHubPage', () => standIn('Monetization hub'));
vi.mock('../calm/CalmRoomPage', () => standIn('Calm room'));
// The analytics page itself decides who may see it, so it stays real; only its charting library,
// slow to load and never drawn here, is left out.
vi.mock('../admin/analytics/AnalyticsCharts', () => ({ ConfidentialRing: () => null, GrowthChart: () => null }));

const ic: UserProfile = { id: 'u1', displayName: 'Ada', email: 'ada@x.io', role: 'ic' };
const noRole: UserProfile = { ...ic, role: '' };
const newExecutor: UserProfile = { ...ic, role: 'executor' };
const guest: UserProfile = { id: 'g1', displayName: 'Guest', email: '', role: '', isAnonymous: true };

function signIn(user: UserProfile | null): void {
  vi.mocked(useAuth).mockReturnValue({ currentUser: user, loading: false } as ReturnType<typeof useAuth>);
}

/** Shows where the router ended up and whether it got there by replacing or pushing an entry. */
function Where() {
  const location = useLocation();
  return <output data-testid="where">{`${useNavigationType()} ${location.pathname}`}</output>;
}

function open(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Suspense fallback={<p>Loading Page...</p>}>
        <AppRoutes />
      </Suspense>
      <Where />
    </MemoryRouter>,
  );
}

const where = () => screen.getByTestId('where').textContent;

describe('AppRoutes', () => {
  beforeEach(() => signIn(ic));

  it.each([
    ['/login', null, 'Sign in'],
    ['/signup', null, 'Sign up'],
    ['/login', guest, 'Sign in'],
    ['/signup', guest, 'Sign up'],
    ['/select-role', noRole, 'Choose your role'],
    ['/create-idea/d1', ic, 'Create idea'],
    ['/create-idea', ic, 'Create idea'],
    ['/profile', ic, 'Profile'],
    ['/profile/u2', ic, 'Profile'],
    ['/', null, 'Dashboard'],
    ['/idea/i1', null, 'Idea'],
    ['/idea/i1/vision-studio', ic, 'Vision studio'],
    ['/idea/i1/workshop', ic, 'Team workshop'],
    ['/idea/i1/research-lab', ic, 'Research lab'],
    ['/idea/i1/monetization', ic, 'Monetization hub'],
    ['/idea/i1/public-square', null, 'Public square'],
    ['/executor-onboarding', newExecutor, 'Executor onboarding'],
    ['/idea/i1/onboard', ic, 'New member onboarding'],
    ['/calm-room', ic, 'Calm room'],
  ])('%s shows its view', async (path, user, heading) => {
    signIn(user);
    open(path);
    expect(await screen.findByRole('heading', { name: heading })).toBeTruthy();
    expect(where()).toBe(`POP ${path}`);
  });

  it.each([
    ['a guarded view while signed out', '/calm-room', null, '/login', 'Sign in'],
    ['the sign-in view while signed in', '/login', ic, '/', 'Dashboard'],
    ['the sign-up view while signed in', '/signup', ic, '/', 'Dashboard'],
    ['the role choice with a role', '/select-role', ic, '/', 'Dashboard'],
    ['a guarded view without a role', '/profile', noRole, '/select-role', 'Choose your role'],
    ['a guarded view before executor onboarding', '/calm-room', newExecutor, '/executor-onboarding', 'Executor onboarding'],
    ['the analytics page for a non-administrator', '/analytics', ic, '/', 'Dashboard'],
  ])('redirects %s, replacing the entry', async (_name, path, user, target, heading) => {
    signIn(user);
    open(path);
    expect(await screen.findByRole('heading', { name: heading })).toBeTruthy();
    expect(where()).toBe(`REPLACE ${target}`);
  });

  it('lets a user without a role see the unguarded dashboard', async () => {
    signIn(noRole);
    open('/');
    expect(await screen.findByRole('heading', { name: 'Dashboard' })).toBeTruthy();
  });

  it('sends an unknown path to the dashboard as a new history entry', async () => {
    open('/no/such/page');
    expect(await screen.findByRole('heading', { name: 'Dashboard' })).toBeTruthy();
    expect(where()).toBe('PUSH /');
  });
});
