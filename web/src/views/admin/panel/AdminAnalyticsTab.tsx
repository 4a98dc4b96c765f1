import type { ComprehensiveAnalytics } from '../../../core/types/analytics';

export interface AdminAnalyticsTabProps {
  summary: ComprehensiveAnalytics | null;
  loading: boolean;
  error: string | null;
  onRefresh: () => void;
}

function share(part: number, total: number): string {
  return total === 0 ? '0' : ((part / total) * 100).toFixed(1);
}

function Card({ label, value, note }: { label: string; value: number; note: string }) {
  return (
    <div className="rounded-xl bg-gray-50 p-4 dark:bg-gray-900">
      <p className="text-sm text-gray-500 dark:text-gray-400">{label}</p>
      <p className="text-2xl font-bold text-gray-900 dark:text-white">{value}</p>
      <p className="text-xs text-gray-500 dark:text-gray-400">{note}</p>
    </div>
  );
}

function Panel({ title, rows }: { title: string; rows: [string, string | number][] }) {
  return (
    <div className="rounded-xl bg-gray-50 p-4 dark:bg-gray-900">
      <h4 className="mb-2 font-semibold text-gray-900 dark:text-white">{title}</h4>
      <dl className="space-y-1 text-sm">
        {rows.map(([label, value]) => (
          <div key={label} className="flex justify-between gap-2">
            <dt className="text-gray-600 dark:text-gray-300">{label}</dt>
            <dd className="font-semibold text-gray-900 dark:text-white">{value}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}

/** The short view of the product summary. */
export function AdminAnalyticsTab({ summary, loading, error, onRefresh }: AdminAnalyticsTabProps) {
  const refresh = (
    <button type="button" disabled={loading} onClick={onRefresh} className="rounded-lg bg-cyan-600 px-3 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:opacity-60">
      {loading ? 'Refreshing...' : 'Refresh'}
    </button>
  );
  const heading = (
    <div className="mb-4 flex flex-wrap items-start justify-between gap-3">
      <div>
        <h3 className="text-lg font-semibold text-gray-900 dark:text-white">Analytics Dashboard</h3>
        <p className="text-sm text-gray-600 dark:text-gray-300">Privacy-focused analytics • All data stays on your Quillmere server</p>
      </div>
      {refresh}
    </div>
  );
  if (summary === null) {
    return (
      <section>
        {heading}
        {error !== null && !loading ? (
          <div className="rounded-xl border border-red-200 bg-red-50 p-4 text-sm text-red-800 dark:border-red-800 dark:bg-red-950/40 dark:text-red-200">
            <p>{error}</p>
            <button type="button" onClick={onRefresh} className="mt-2 rounded-lg bg-red-600 px-3 py-1.5 font-semibold text-white hover:bg-red-700">
              Retry
            </button>
          </div>
        ) : (
          <div className="flex flex-col items-center gap-2 py-10 text-gray-500 dark:text-gray-400">
            <span className="h-8 w-8 animate-spin rounded-full border-4 border-cyan-600 border-t-transparent" aria-hidden="true" />
            <p>Loading Analytics...</p>
          </div>
        )}
      </section>
    );
  }
  const s = summary;
  const stages = Object.entries(s.ideasByStage);
  return (
    <section>
      {heading}
      <div className="mb-4 grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-4">
        <Card label="Total Ideas" value={s.totalIdeas} note={`${s.ideasThisMonth} this month`} />
        <Card label="Confidential Ideas" value={s.confidentialIdeas} note={`${share(s.confidentialIdeas, s.totalIdeas)}% of total`} />
        <Card label="With Contributor Involvement" value={s.ideasWithContributorInvolvement} note={`${share(s.ideasWithContributorInvolvement, s.totalIdeas)}% of total`} />
        <Card label="Ready to Scale" value={s.readyToScaleIdeas} note={`${s.ideasInProgress} in progress`} />
      </div>
      <div className="mb-4 grid grid-cols-1 gap-3 md:grid-cols-3">
        <Panel
          title="Engagement"
          rows={[
            ['Total Collaborations', s.totalCollaborations],
            ['Avg Team Size', s.averageTeamSize.toFixed(1)],
            ['Avg Ideas per User', s.averageIdeasPerUser.toFixed(1)],
          ]}
        />
        <Panel
          title="Growth"
          rows={[
            ['New Users (Month)', s.newUsersThisMonth],
            ['New Ideas (Month)', s.ideasThisMonth],
            ['Growth Rate', `${s.userGrowthRate.toFixed(1)}%`],
          ]}
        />
        <Panel
          title="Activity"
          rows={[
            ['In Progress', s.ideasInProgress],
            ['With Teams', s.ideasWithTeams],
            ['Active Ideas', s.activeIdeas],
          ]}
        />
      </div>
      <div className="rounded-xl bg-gray-50 p-4 dark:bg-gray-900">
        <h4 className="mb-3 font-semibold text-gray-900 dark:text-white">Ideas by Stage</h4>
        <ul className="space-y-2">
          {stages.map(([stage, count]) => (
            <li key={stage} className="grid grid-cols-[minmax(0,10rem)_1fr_3rem] items-center gap-2 text-sm">
              <span className="truncate text-gray-700 dark:text-gray-200">{stage}</span>
              <span className="h-2 rounded-full bg-gray-200 dark:bg-gray-700">
                <span className="block h-2 rounded-full bg-cyan-600" style={{ width: `${s.totalIdeas === 0 ? 0 : (count / s.totalIdeas) * 100}%` }} />
              </span>
              <span className="text-right font-semibold text-gray-900 dark:text-white">{count}</span>
            </li>
          ))}
        </ul>
      </div>
    </section>
  );
}
