// The admin panel's idea health and user management tabs, and the analytics dashboard's overview
// and ideas table, alone on a page, fed generated rows the way the pages feed them after the
// server answered (a page at a time). `window.panelBench` drives it.
import { useCallback, useState } from 'react';
import { createRoot } from 'react-dom/client';
import './harness.css';
import type { HealthFilter, HealthStatus, IdeaHealthMetrics, ModerationStatus, UserMetrics } from '../../../web/src/core/types/adminPanel';
import type { ComprehensiveAnalytics, IdeaAnalyticsRow } from '../../../web/src/core/types/analytics';
import { AnalyticsOverview } from '../../../web/src/views/admin/analytics/AnalyticsOverview';
import { IdeasTable } from '../../../web/src/views/admin/analytics/IdeasTable';
import { nextSort, type SortColumn, type SortDirection } from '../../../web/src/views/admin/analytics/ideaRows';
import { usePagedRows } from '../../../web/src/views/admin/pagedRows';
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

// The analytics dashboard: a summary of a community of ROWS ideas, and its ideas table.
const STAGES = ['Ideation', 'Validation', 'MVP Development', 'Launch', 'Growth', 'Scale'];
const DOMAINS = ['Tech', 'Legal', 'Health', 'Education', 'Finance', 'Retail', 'Energy', 'Media', 'Travel', 'Food', 'Sports', 'Art'];
const series = (scale: number) =>
  Array.from({ length: 31 }, (_, i) => ({ date: new Date(now - (30 - i) * 86_400_000).toISOString().slice(0, 10), count: Math.round(scale * (i + 1)) }));
const byName = (names: string[], share: number) => Object.fromEntries(names.map((name, i) => [name, Math.round(share / (i + 1))]));
const summary: ComprehensiveAnalytics = {
  totalUsers: ROWS,
  activeUsers: Math.round(ROWS / 3),
  newUsersThisWeek: Math.round(ROWS / 50),
  newUsersThisMonth: Math.round(ROWS / 12),
  userGrowthRate: 12.5,
  totalIdeas: ROWS,
  ideasThisWeek: Math.round(ROWS / 60),
  ideasThisMonth: Math.round(ROWS / 14),
  ideasByStage: byName(STAGES, ROWS / 3),
  ideasByDomain: byName(DOMAINS, ROWS / 4),
  averageTeamSize: 2.5,
  ideasWithTeams: Math.round(ROWS * 0.75),
  totalCollaborations: Math.round(ROWS / 5),
  totalTeamFormations: Math.round(ROWS * 0.75),
  averageIdeasPerUser: 1,
  activeIdeas: Math.round(ROWS / 3),
  ideasInProgress: Math.round(ROWS / 2),
  userGrowthOverTime: series(ROWS / 400),
  ideaGrowthOverTime: series(ROWS / 500),
  visionStudioUsage: 310,
  researchLabUsage: 420,
  teamWorkshopUsage: 150,
  monetizationHubUsage: 120,
  topContributors: Array.from({ length: 10 }, (_, i) => ({ name: `Person ${i}`, count: 40 - i })),
  stageProgression: byName(STAGES, ROWS / 3),
  domainDistribution: DOMAINS.map((domain, i) => ({ domain, count: Math.round(ROWS / 4 / (i + 1)), percentage: 30 / (i + 1) })),
  confidentialIdeas: Math.round(ROWS / 10),
  ideasWithContributorInvolvement: Math.round(ROWS / 3),
  readyToScaleIdeas: Math.round(ROWS / 6),
};
const ideaRows: IdeaAnalyticsRow[] = Array.from({ length: ROWS }, (_, i) => ({
  id: `idea${i}`,
  title: `Idea number ${i}`,
  creatorName: `Person ${i % 5000}`,
  creatorEmail: `person${i % 5000}@example.org`,
  stage: STAGES[i % STAGES.length],
  domain: `${DOMAINS[i % DOMAINS.length]}, ${DOMAINS[(i + 3) % DOMAINS.length]}`,
  joinsCount: i % 13,
  teamSize: (i % 4) + 1,
  progressPercentage: (i * 7) % 101,
  status: ['active', 'archived', 'draft'][i % 3],
  createdAt: new Date(now - (i % 400) * 86_400_000),
  isConfidential: i % 10 === 0,
  contributorInvolvement: i % 3 === 0,
  joinability: i % 5 === 0 ? 'invite-only' : 'open',
}));
// The orders the benchmark asks for, sorted before it starts, as the server answers them.
const ideaOrders: Record<string, IdeaAnalyticsRow[]> = {
  'createdAt:desc': [...ideaRows].sort((a, b) => b.createdAt.getTime() - a.createdAt.getTime()),
  'title:desc': [...ideaRows].sort((a, b) => b.title.localeCompare(a.title)),
};

function AnalyticsIdeas() {
  const [sort, setSort] = useState<{ column: SortColumn; direction: SortDirection }>({ column: 'createdAt', direction: 'desc' });
  const key = `${sort.column}:${sort.direction}`;
  const readPage = useCallback(
    (offset: number, limit: number) => {
      const rows = ideaOrders[key] ?? ideaRows;
      return Promise.resolve({ rows: rows.slice(offset, offset + limit), total: rows.length });
    },
    [key],
  );
  const pages = usePagedRows(key, readPage, 0, true, 'IdeasTable');
  if (pages.total === null) return <p className="text-sm text-gray-500">Loading ideas...</p>;
  return (
    <IdeasTable
      total={pages.total}
      rowAt={pages.rowAt}
      want={pages.want}
      column={sort.column}
      direction={sort.direction}
      onSort={(column) => setSort((current) => nextSort(current, column))}
    />
  );
}

declare global {
  interface Window {
    panelBench: { mount: (tab: 'health' | 'users' | 'overview' | 'ideas') => void };
  }
}

const root = createRoot(document.getElementById('root')!);
root.render(<p className="text-sm text-gray-500">Loading...</p>);
window.panelBench = {
  mount: (tab) =>
    root.render(
      <div className="rounded-xl bg-white p-6 shadow dark:bg-gray-800">
        {tab === 'health' && <IdeaHealthTab readPage={readHealthPage} />}
        {tab === 'users' && <UserManagementTab generation={0} readPage={readUsersPage} onBackfill={nothing} onAction={nothing} onWarn={nothing} />}
        {tab === 'overview' && <AnalyticsOverview summary={summary} />}
        {tab === 'ideas' && <AnalyticsIdeas />}
      </div>,
    ),
};
