// The admin panel's idea health and user management tabs alone on a page, fed generated rows
// the way the panel feeds them after the server answered (health a page at a time). `window.panelBench` drives it.
import { createRoot } from 'react-dom/client';
import './harness.css';
import type { HealthFilter, HealthStatus, IdeaHealthMetrics, ModerationStatus, UserMetrics } from '../../../web/src/core/types/adminPanel';
import { IdeaHealthTab } from '../../../web/src/views/admin/panel/IdeaHealthTab';
import { UserManagementTab } from '../../../web/src/views/admin/panel/UserManagementTab';
import { filterUsers, type UserFilter } from '../../../web/src/views/admin/panel/adminPanelText';

const params = new URLSearchParams(location.search);
const ROWS = Number(params.get('rows') ?? 100_000);
if (params.get('theme') === 'dark') document.documentElement.classList.add('dark');

const STATUSES: HealthStatus[] = ['dead', 'struggling', 'healthy', 'high-potential'];
const MODERATION: ModerationStatus[] = ['active', 'active', 'active', 'warned', 'restricted', 'banned'];
const now = Date.now();

const health: IdeaHealthMetrics[] = Array.from({ length: ROWS }, (_, i) => ({
  ideaId: `idea${i}`,
  title: `Idea number ${i}`,
  healthStatus: STATUSES[Math.floor((i * 4) / ROWS)],
  lastActiveDate: i % 50 === 0 ? null : now - (i % 60) * 86_400_000,
  daysSinceLastActivity: i % 50 === 0 ? 999 : i % 60,
  teamActivityLevel: [8, 5, 3, 0][i % 4],
  numberOfExecutors: i % 4,
  uncompletedOnboardingSteps: i % 3 === 0 ? ['1 executor(s) need onboarding'] : [],
  researchLabActivity: i % 7,
  publicSquareEngagement: i % 11,
  filesUploaded: 0,
  teamSize: (i % 4) + 1,
  progressStage: 'MVP Development',
  domain: 'Tech, Legal',
  creatorName: `Person ${i % 5000}`,
}));

const users: UserMetrics[] = Array.from({ length: ROWS }, (_, i) => ({
  userId: `user${i}`,
  displayName: `Person ${i}`,
  email: `person${i}@example.org`,
  role: i % 2 ? 'ic' : 'executor',
  createdAt: now - (i % 400) * 86_400_000,
  lastActiveAt: now - (i % 90) * 86_400_000,
  numberOfIdeas: i % 5,
  teamParticipation: i % 7,
  flags: 0,
  status: MODERATION[i % MODERATION.length],
  isAdmin: i === 0,
  isReturningUser: i % 90 < 30,
  isPowerUser: i % 5 >= 3,
  hasAbandonedIdeas: i % 9 === 0,
  abandonedIdeasCount: i % 9 === 0 ? 1 : 0,
}));

// Pages as the server answers them: the rows of a class in order, and the count of each class.
const healthCounts = { all: ROWS, dead: 0, struggling: 0, healthy: 0, 'high-potential': 0 };
for (const row of health) healthCounts[row.healthStatus] += 1;
const readHealthPage = (filter: HealthFilter, offset: number, limit: number) => {
  const matching = filter === 'all' ? health : health.filter((row) => row.healthStatus === filter);
  return Promise.resolve({ rows: matching.slice(offset, offset + limit), total: matching.length, extra: healthCounts });
};

const stats = { totalUsers: ROWS, activeUsers: ROWS / 3, returningUsers: ROWS / 3, powerUsers: ROWS / 3, usersWithAbandonedIdeas: ROWS / 9, bannedUsers: ROWS / 6, restrictedUsers: ROWS / 6, warnedUsers: ROWS / 6 };
const readUsersPage = (filter: string, search: string, offset: number, limit: number) => {
  const matching = filterUsers(users, filter as UserFilter, search);
  return Promise.resolve({ rows: matching.slice(offset, offset + limit), total: matching.length, extra: stats });
};
const nothing = () => undefined;

declare global {
  interface Window {
    panelBench: { mount: (tab: 'health' | 'users') => void };
  }
}

const root = createRoot(document.getElementById('root')!);
root.render(<p className="text-sm text-gray-500">Loading...</p>);
window.panelBench = {
  mount: (tab) =>
    root.render(
      <div className="rounded-xl bg-white p-6 shadow dark:bg-gray-800">
        {tab === 'health' ? (
          <IdeaHealthTab readPage={readHealthPage} />
        ) : (
          <UserManagementTab generation={0} readPage={readUsersPage} onBackfill={nothing} onAction={nothing} onWarn={nothing} />
        )}
      </div>,
    ),
};
