import { useCallback, useEffect, useMemo, useState } from 'react';
import { Navigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { reportError } from '../../core/errorReporting';
import { getAllIdeaRows, getComprehensiveAnalytics, type IdeaRowsQuery } from '../../core/services/analyticsService';
import type { ComprehensiveAnalytics } from '../../core/types/analytics';
import { AnalyticsOverview } from './analytics/AnalyticsOverview';
import { IdeasTable } from './analytics/IdeasTable';
import { useIdeaRowPages } from './analytics/ideaRowPages';
import { csvFileName, ideaRowsCsv, nextSort, saveCsv, type SortColumn, type SortDirection } from './analytics/ideaRows';
import { useSettledSearch } from './useSettledSearch';

const REFRESH_INTERVAL_MS = 300_000;
const STATUSES: [string, string][] = [
  ['active', 'Active'],
  ['archived', 'Archived'],
  ['draft', 'Draft'],
  ['hidden', 'Hidden'],
];
const BUTTON =
  'rounded-lg bg-cyan-600 px-4 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:cursor-not-allowed disabled:opacity-60';
const FIELD =
  'rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm text-gray-900 dark:border-gray-600 dark:bg-gray-800 dark:text-gray-100';

function errorMessage(error: unknown): string {
  const code = (error as { code?: unknown } | null)?.code;
  if (code === 'permission-denied') return 'Permission denied. Please ensure you have admin access and read permissions on the Quillmere server.';
  if (code === 'unavailable') return 'The Quillmere server is temporarily unavailable. Please try again in a moment.';
  const message = error instanceof Error ? error.message : '';
  return message !== '' ? `Error: ${message}` : 'Failed to load analytics. Please try again.';
}

function Dashboard() {
  const [summary, setSummary] = useState<ComprehensiveAnalytics | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [lastUpdated, setLastUpdated] = useState<Date | null>(null);
  const [tab, setTab] = useState<'overview' | 'ideas'>('overview');
  const [search, setSearch] = useState('');
  const [sort, setSort] = useState<{ column: SortColumn; direction: SortDirection }>({ column: 'createdAt', direction: 'desc' });
  const [stage, setStage] = useState('all');
  const [status, setStatus] = useState('all');
  const [generation, setGeneration] = useState(0);
  const [exporting, setExporting] = useState(false);

  const loadAnalytics = useCallback(async () => {
    setLoading(true);
    setError(null);
    try {
      setSummary(await getComprehensiveAnalytics());
      setLastUpdated(new Date());
      setGeneration((count) => count + 1);
    } catch (failure) {
      const code = (failure as { code?: unknown } | null)?.code;
      reportError(failure, {
        component: 'AnalyticsDashboardPage',
        function: 'loadAnalytics',
        context: { code, message: failure instanceof Error ? failure.message : String(failure) },
      });
      setError(errorMessage(failure));
    } finally {
      setLoading(false);
    }
  }, []);

  useEffect(() => {
    void loadAnalytics();
    const timer = setInterval(() => void loadAnalytics(), REFRESH_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [loadAnalytics]);

  const searched = useSettledSearch(search);
  const query = useMemo<IdeaRowsQuery>(
    () => ({ sortBy: sort.column, direction: sort.direction, search: searched, stage, status }),
    [sort, searched, stage, status],
  );
  const pages = useIdeaRowPages(query, generation, tab === 'ideas');
  const stages = useMemo(() => (summary ? Object.keys(summary.stageProgression).sort() : []), [summary]);

  const exportCsv = async () => {
    setExporting(true);
    try {
      saveCsv(ideaRowsCsv(await getAllIdeaRows(query)), csvFileName());
    } catch (failure) {
      reportError(failure, { component: 'AnalyticsDashboardPage', function: 'exportCsv' });
      setError(errorMessage(failure));
    } finally {
      setExporting(false);
    }
  };

  if (summary === null) {
    if (loading) {
      return (
        <div className="flex flex-col items-center justify-center gap-4 py-24" role="status">
          <div className="h-10 w-10 animate-spin rounded-full border-4 border-cyan-500 border-t-transparent" />
          <p className="text-gray-600 dark:text-gray-300">Loading Analytics...</p>
        </div>
      );
    }
    return (
      <div className="mx-auto max-w-xl py-24 text-center">
        <p className="text-red-600 dark:text-red-400">{error}</p>
        <button type="button" className={`${BUTTON} mt-4`} onClick={() => void loadAnalytics()}>
          Retry
        </button>
      </div>
    );
  }

  return (
    <div className="mx-auto max-w-7xl space-y-6 px-4 py-6 sm:px-6">
      <header className="flex flex-wrap items-start justify-between gap-4">
        <div>
          <h1 className="text-2xl font-bold text-gray-900 dark:text-white">Analytics Dashboard</h1>
          <p className="text-sm text-gray-600 dark:text-gray-300">Privacy-focused analytics • All data stays on your Quillmere server</p>
          {lastUpdated && <p className="text-xs text-gray-500 dark:text-gray-400">Last updated: {lastUpdated.toLocaleTimeString()}</p>}
        </div>
        <button type="button" className={BUTTON} disabled={loading} onClick={() => void loadAnalytics()}>
          {loading ? 'Refreshing...' : 'Refresh'}
        </button>
      </header>
      {error && <p className="text-sm text-red-600 dark:text-red-400">{error}</p>}

      <div role="tablist" className="flex gap-2 border-b border-gray-200 dark:border-gray-700">
        {(
          [
            ['overview', 'Overview'],
            ['ideas', `Ideas Table (${(pages.total ?? summary.totalIdeas).toLocaleString()})`],
          ] as const
        ).map(([key, label]) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            onClick={() => setTab(key)}
            className={`-mb-px border-b-2 px-4 py-2 text-sm font-semibold ${
              tab === key
                ? 'border-cyan-600 text-cyan-700 dark:border-cyan-400 dark:text-cyan-300'
                : 'border-transparent text-gray-600 hover:text-gray-900 dark:text-gray-300 dark:hover:text-white'
            }`}
          >
            {label}
          </button>
        ))}
      </div>

      {tab === 'overview' ? (
        <AnalyticsOverview summary={summary} />
      ) : (
        <div className="space-y-4">
          <div className="flex flex-wrap items-center gap-3">
            <input
              type="search"
              className={`${FIELD} w-full min-w-0 lg:w-auto lg:flex-1`}
              placeholder="Search ideas, creators, domains..."
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
            <select className={FIELD} aria-label="Stage" value={stage} onChange={(event) => setStage(event.target.value)}>
              <option value="all">All Stages</option>
              {stages.map((name) => (
                <option key={name} value={name}>
                  {name}
                </option>
              ))}
            </select>
            <select className={FIELD} aria-label="Status" value={status} onChange={(event) => setStatus(event.target.value)}>
              <option value="all">All Statuses</option>
              {STATUSES.map(([value, label]) => (
                <option key={value} value={value}>
                  {label}
                </option>
              ))}
            </select>
            <button type="button" className={BUTTON} disabled={exporting} onClick={() => void exportCsv()}>
              📥 Export CSV
            </button>
          </div>
          {pages.error !== null && (
            <p role="alert" className="text-sm text-red-700 dark:text-red-300">
              {pages.error}
            </p>
          )}
          {pages.total === null ? (
            <div role="status" className="py-10 text-center text-sm text-gray-500 dark:text-gray-400">
              Loading ideas...
            </div>
          ) : (
            <IdeasTable
              total={pages.total}
              rowAt={pages.rowAt}
              want={pages.want}
              column={sort.column}
              direction={sort.direction}
              onSort={(column) => setSort((current) => nextSort(current, column))}
            />
          )}
        </div>
      )}
    </div>
  );
}

/** The administrators' analytics page; anyone else is sent to the dashboard. */
export default function AnalyticsDashboardPage() {
  const { currentUser } = useAuth();
  if (currentUser?.isAdmin !== true) return <Navigate to="/" replace />;
  return <Dashboard />;
}
