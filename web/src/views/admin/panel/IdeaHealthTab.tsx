import { useCallback, useState } from 'react';
import { calculateIdeaHealthPage } from '../../../core/services/ideaHealthService';
import type { IdeaHealthMetrics } from '../../../core/types/adminPanel';
import { FilterPills } from './FilterPills';
import { usePagedRows } from '../pagedRows';
import { HEALTH_FILTERS, HEALTH_PILLS, type HealthFilter } from './adminPanelText';
import { VirtualRows } from './VirtualRows';

const ROW_HEIGHT = 52;
const COLUMNS = '150px minmax(160px,2fr) minmax(120px,1.2fr) 110px 100px 150px 110px 80px 100px 60px';

function levelTint(level: number): string {
  if (level >= 5) return 'text-green-700 dark:text-green-300';
  if (level >= 3) return 'text-yellow-700 dark:text-yellow-300';
  return 'text-red-700 dark:text-red-300';
}

/**
 * The health of every idea as the server classified it, filtered by class on the server and read
 * a page at a time as the list scrolls.
 */
export function IdeaHealthTab({ readPage = calculateIdeaHealthPage }: { readPage?: typeof calculateIdeaHealthPage }) {
  const [filter, setFilter] = useState<HealthFilter>('all');
  const [generation, setGeneration] = useState(0);
  const fetchPage = useCallback((offset: number, limit: number) => readPage(filter, offset, limit), [readPage, filter]);
  const pages = usePagedRows(filter, fetchPage, generation, true, 'IdeaHealthTab');
  const loading = pages.total === null && pages.error === null;
  const counts = pages.extra;

  const header = (
    <div role="row" className="grid items-center gap-2 border-b border-gray-200 bg-gray-50 px-3 py-2 text-xs font-semibold uppercase text-gray-600 dark:border-gray-700 dark:bg-gray-900 dark:text-gray-300" style={{ gridTemplateColumns: COLUMNS }}>
      {['Status', 'Title', 'Creator', 'Last Active', 'Activity (7d)', 'Team Size', 'Onboarding', 'Research', 'Engagement', 'Files'].map((name) => (
        <span key={name} role="columnheader" className="truncate" title={name}>
          {name}
        </span>
      ))}
    </div>
  );

  const renderRow = useCallback((row: IdeaHealthMetrics) => {
    const pill = HEALTH_PILLS[row.healthStatus];
    const pending = row.uncompletedOnboardingSteps.length;
    return (
      <div className="grid h-full items-center gap-2 px-3 text-sm text-gray-800 dark:text-gray-100" style={{ gridTemplateColumns: COLUMNS }} data-testid="health-row">
        <span>
          <span className={`inline-block rounded-full px-2 py-0.5 text-xs font-semibold ${pill.tint}`}>{pill.label}</span>
        </span>
        <span className="truncate font-medium" title={row.title}>
          {row.title}
        </span>
        <span className="truncate">{row.creatorName}</span>
        <span>{row.lastActiveDate === null ? 'Never' : `${row.daysSinceLastActivity} days ago`}</span>
        <span className={`font-semibold ${levelTint(row.teamActivityLevel)}`}>{row.teamActivityLevel}</span>
        <span>{`${row.teamSize} (${row.numberOfExecutors} executors)`}</span>
        <span className={pending > 0 ? 'text-yellow-700 dark:text-yellow-300' : 'text-green-700 dark:text-green-300'} title={row.uncompletedOnboardingSteps.join('\n')}>
          {pending > 0 ? `${pending} pending` : '✓ Complete'}
        </span>
        <span>{row.researchLabActivity}</span>
        <span>{row.publicSquareEngagement}</span>
        <span>{row.filesUploaded}</span>
      </div>
    );
  }, []);

  return (
    <section>
      <div className="mb-4 flex flex-wrap items-start justify-between gap-3">
        <div>
          <h3 className="text-lg font-semibold text-gray-900 dark:text-white">Idea Health Dashboard</h3>
          <p className="text-sm text-gray-600 dark:text-gray-300">Monitor operational health of ideas to identify dead ideas, struggling teams, and high potential teams.</p>
        </div>
        <button type="button" disabled={loading} onClick={() => setGeneration((count) => count + 1)} className="rounded-lg bg-cyan-600 px-3 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:opacity-60">
          {loading ? 'Loading...' : '🔄 Refresh'}
        </button>
      </div>
      <div className="mb-4 flex flex-wrap gap-2">
        <FilterPills filters={HEALTH_FILTERS} active={filter} onChange={setFilter} labelOf={(entry) => `${entry.label} (${counts?.[entry.id] ?? '…'})`} />
      </div>
      {pages.error !== null && (
        <p role="alert" className="py-2 text-sm text-red-700 dark:text-red-300">
          Failed to load health metrics.
        </p>
      )}
      {loading ? (
        <p className="py-8 text-center text-gray-500 dark:text-gray-400">Loading health metrics...</p>
      ) : pages.total === 0 ? (
        <p className="py-8 text-center text-gray-500 dark:text-gray-400">No ideas found matching the filter.</p>
      ) : (
        <VirtualRows count={pages.total ?? 0} rowAt={pages.rowAt} onRange={pages.want} rowHeight={ROW_HEIGHT} height={520} rowKey={(row) => row.ideaId} renderRow={renderRow} header={header} minWidth={1120} label="Idea health" />
      )}
    </section>
  );
}
