import type { ReactNode } from 'react';
import type { ComprehensiveAnalytics } from '../../../core/types/analytics';
import { ConfidentialRing, GrowthChart } from './AnalyticsCharts';

const PANEL = 'rounded-xl border border-gray-200 bg-white p-5 shadow-sm dark:border-gray-700 dark:bg-gray-800';
const TITLE = 'mb-4 text-base font-semibold text-gray-800 dark:text-gray-100';
const DOT_COLOURS = ['#06b6d4', '#8b5cf6', '#10b981', '#f59e0b', '#ef4444'];
const CARD_HUES = {
  blue: 'border-blue-200 bg-blue-50 dark:border-blue-800 dark:bg-blue-950/40',
  green: 'border-green-200 bg-green-50 dark:border-green-800 dark:bg-green-950/40',
  purple: 'border-purple-200 bg-purple-50 dark:border-purple-800 dark:bg-purple-950/40',
  orange: 'border-orange-200 bg-orange-50 dark:border-orange-800 dark:bg-orange-950/40',
};

const number = (value: number) => value.toLocaleString();
const shareOf = (part: number, total: number) => (total > 0 ? ((part / total) * 100).toFixed(1) : '0');

function Card(props: { icon: string; title: string; value: number; below: string; hue: keyof typeof CARD_HUES }) {
  return (
    <div className={`rounded-xl border p-5 ${CARD_HUES[props.hue]}`}>
      <div className="flex items-center gap-2 text-sm font-medium text-gray-700 dark:text-gray-200">
        <span aria-hidden="true">{props.icon}</span>
        <span>{props.title}</span>
      </div>
      <div className="mt-2 text-3xl font-bold text-gray-900 dark:text-white">{number(props.value)}</div>
      <div className="mt-1 text-sm text-gray-600 dark:text-gray-300">{props.below}</div>
    </div>
  );
}

function Panel({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={PANEL}>
      <h2 className={TITLE}>{title}</h2>
      {children}
    </section>
  );
}

function Bar({ fraction, color }: { fraction: number; color: string }) {
  return (
    <div className="h-2 w-full rounded-full bg-gray-100 dark:bg-gray-700">
      <div className="h-2 rounded-full" style={{ width: `${Math.min(100, Math.max(0, fraction * 100))}%`, backgroundColor: color }} />
    </div>
  );
}

function Contributors({ list }: { list: ComprehensiveAnalytics['topContributors'] }) {
  if (list.length === 0) return <p className="text-sm text-gray-500 dark:text-gray-400">No contributors yet</p>;
  return (
    <ol className="space-y-2">
      {list.map((person, index) => (
        <li key={`${person.name}-${index}`} className="flex items-center gap-3 text-sm">
          <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-cyan-100 font-semibold text-cyan-800 dark:bg-cyan-900 dark:text-cyan-100">
            {index + 1}
          </span>
          <span className="min-w-0 flex-1 truncate text-gray-800 dark:text-gray-100">{person.name}</span>
          <span className="text-gray-600 dark:text-gray-300">{person.count} ideas</span>
        </li>
      ))}
    </ol>
  );
}

function Metrics({ title, rows }: { title: string; rows: [string, string][] }) {
  return (
    <Panel title={title}>
      <dl className="space-y-2 text-sm">
        {rows.map(([label, value]) => (
          <div key={label} className="flex justify-between gap-4">
            <dt className="text-gray-600 dark:text-gray-300">{label}</dt>
            <dd className="font-semibold text-gray-900 dark:text-gray-100">{value}</dd>
          </div>
        ))}
      </dl>
    </Panel>
  );
}

export function AnalyticsOverview({ summary: s }: { summary: ComprehensiveAnalytics }) {
  const stages = Object.entries(s.ideasByStage).sort((a, b) => b[1] - a[1]);
  const largestStage = Math.max(1, ...stages.map(([, count]) => count));
  const involvedYes = s.ideasWithContributorInvolvement;
  const involvedNo = s.totalIdeas - involvedYes;
  const largerInvolvement = Math.max(1, involvedYes, involvedNo);
  const features: [string, string, number][] = [
    ['🎨', 'Vision Studio', s.visionStudioUsage],
    ['🔬', 'Research Lab', s.researchLabUsage],
    ['👥', 'Team Workshop', s.teamWorkshopUsage],
    ['💰', 'Monetization Hub', s.monetizationHubUsage],
  ];
  const largestFeature = Math.max(1, ...features.map(([, , count]) => count));

  return (
    <div className="space-y-6">
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 xl:grid-cols-4">
        <Card icon="💡" title="Total Ideas Submitted" value={s.totalIdeas} below={`${number(s.ideasThisMonth)} this month`} hue="blue" />
        <Card icon="🔒" title="Confidential Ideas" value={s.confidentialIdeas} below={`${shareOf(s.confidentialIdeas, s.totalIdeas)}% of total`} hue="green" />
        <Card
          icon="👥"
          title="Ideas with Contributor Involvement"
          value={involvedYes}
          below={`${shareOf(involvedYes, s.totalIdeas)}% of total`}
          hue="purple"
        />
        <Card icon="🚀" title="Ready to Scale Ideas" value={s.readyToScaleIdeas} below={`${number(s.ideasInProgress)} in progress`} hue="orange" />
      </div>
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 xl:grid-cols-4">
        <Card icon="📅" title="Ideas Submitted This Month" value={s.ideasThisMonth} below={`${number(s.ideasThisWeek)} this week`} hue="orange" />
      </div>

      <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
        <Panel title="User Growth (Last 30 Days)">
          <GrowthChart points={s.userGrowthOverTime} color="#06b6d4" order={0} />
        </Panel>
        <Panel title="Idea Growth (Last 30 Days)">
          <GrowthChart points={s.ideaGrowthOverTime} color="#8b5cf6" order={1} />
        </Panel>
      </div>

      <Panel title="Ideas by Stage - Number of ideas in each stage to show progress and pipeline health">
        <ul className="space-y-3">
          {stages.map(([stage, count]) => (
            <li key={stage} className="text-sm">
              <div className="mb-1 flex justify-between gap-4 text-gray-700 dark:text-gray-200">
                <span className="min-w-0 truncate">{stage}</span>
                <span className="font-semibold">{count}</span>
              </div>
              <Bar fraction={count / largestStage} color="#10b981" />
            </li>
          ))}
        </ul>
      </Panel>

      <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
        <Panel title="Confidential vs Non-Confidential Ideas - Shows the proportion of ideas marked as confidential compared to non-confidential to assess submission sensitivity">
          <ConfidentialRing confidential={s.confidentialIdeas} total={s.totalIdeas} order={2} />
        </Panel>
        <Panel title="Contributor Involvement Breakdown - Displays the number of idea submitters with and without ongoing involvement">
          <div className="space-y-3">
            {(
              [
                ['Yes', involvedYes, '#06b6d4'],
                ['No', involvedNo, '#f97316'],
              ] as const
            ).map(([label, count, color]) => (
              <div key={label} className="flex items-center gap-3 text-sm">
                <span className="w-8 text-gray-700 dark:text-gray-200">{label}</span>
                <div className="h-7 flex-1 rounded bg-gray-100 dark:bg-gray-700">
                  <div
                    className="flex h-7 items-center rounded px-2 text-xs font-semibold text-white"
                    style={{ width: `${(count / largerInvolvement) * 100}%`, backgroundColor: color }}
                  >
                    {count > 0 ? count : ''}
                  </div>
                </div>
                {count === 0 && <span className="text-gray-600 dark:text-gray-300">0</span>}
              </div>
            ))}
          </div>
        </Panel>
      </div>

      <Panel title="Idea Submission Trend Over Time - Number of ideas submitted by submission date to reveal peaks and lulls in activity">
        <GrowthChart points={s.ideaGrowthOverTime} color="#06b6d4" order={3} />
      </Panel>

      <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
        <Panel title="Domain Distribution">
          <ul className="space-y-3">
            {s.domainDistribution.slice(0, 5).map((entry, index) => (
              <li key={entry.domain} className="text-sm">
                <div className="mb-1 flex items-center gap-2 text-gray-700 dark:text-gray-200">
                  <span className="inline-block h-3 w-3 shrink-0 rounded-full" style={{ backgroundColor: DOT_COLOURS[index] }} />
                  <span className="min-w-0 flex-1 truncate">{entry.domain}</span>
                  <span className="font-semibold">
                    {entry.count} ({entry.percentage.toFixed(1)}%)
                  </span>
                </div>
                <Bar fraction={entry.percentage / 100} color={DOT_COLOURS[index]} />
              </li>
            ))}
          </ul>
        </Panel>
        <Panel title="Top Idea Contributors - Most active participants by number of ideas submitted">
          <Contributors list={s.topContributors} />
        </Panel>
      </div>

      <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
        <Panel title="Feature Usage">
          <ul className="space-y-3">
            {features.map(([icon, name, count]) => (
              <li key={name} className="text-sm">
                <div className="mb-1 flex justify-between gap-4 text-gray-700 dark:text-gray-200">
                  <span>
                    <span aria-hidden="true">{icon}</span> {name}
                  </span>
                  <span className="font-semibold">{number(count)}</span>
                </div>
                <Bar fraction={count / largestFeature} color="#8b5cf6" />
              </li>
            ))}
          </ul>
        </Panel>
        <Panel title="Top Contributors">
          <Contributors list={s.topContributors} />
        </Panel>
      </div>

      <div className="grid grid-cols-1 gap-6 lg:grid-cols-3">
        <Metrics
          title="Engagement Metrics"
          rows={[
            ['Total Collaborations', number(s.totalCollaborations)],
            ['Average Team Size', String(s.averageTeamSize)],
            ['Avg Ideas per User', String(s.averageIdeasPerUser)],
          ]}
        />
        <Metrics
          title="Growth Metrics"
          rows={[
            ['New Users (This Month)', number(s.newUsersThisMonth)],
            ['New Ideas (This Month)', number(s.ideasThisMonth)],
            ['User Growth Rate', `${s.userGrowthRate.toFixed(1)}%`],
          ]}
        />
        <Metrics
          title="Activity Metrics"
          rows={[
            ['Ideas in Progress', number(s.ideasInProgress)],
            ['Ideas with Teams', number(s.ideasWithTeams)],
            ['Active Ideas', number(s.activeIdeas)],
          ]}
        />
      </div>
    </div>
  );
}
