import { Domain_VALUES, IdeaProgressStage_VALUES } from '../../core/vocabulary';
import type { IdeaFilters, ScoreFilter } from './ideaFilters';
import { ValueOptions } from '../shared/ValueOptions';

export type SelectFilters = Omit<IdeaFilters, 'searchTerm'>;

export interface ExploreFiltersProps {
  filters: SelectFilters;
  onChange: (filters: SelectFilters) => void;
  onReset: () => void;
}

const SELECT = 'mt-1 w-full rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm dark:border-gray-600 dark:bg-gray-700 dark:text-white';
const LABEL = 'block text-sm font-medium text-gray-700 dark:text-gray-200';

/** The Explore tab's filter panel: stage, domain, AI score and access. */
export function ExploreFilters({ filters, onChange, onReset }: ExploreFiltersProps) {
  return (
    <div className="grid gap-4 rounded-xl bg-white p-4 shadow sm:grid-cols-2 lg:grid-cols-5 dark:bg-gray-800">
      <label className={LABEL}>
        Stage
        <select className={SELECT} value={filters.stage} onChange={(event) => onChange({ ...filters, stage: event.target.value })}>
          <option value="all">All Stages</option>
          <ValueOptions values={IdeaProgressStage_VALUES} />
        </select>
      </label>
      <label className={LABEL}>
        Domain
        <select className={SELECT} value={filters.domain} onChange={(event) => onChange({ ...filters, domain: event.target.value })}>
          <option value="all">All Domains</option>
          <ValueOptions values={Domain_VALUES} />
        </select>
      </label>
      <label className={LABEL}>
        AI Score
        <select
          className={SELECT}
          value={filters.score}
          onChange={(event) => onChange({ ...filters, score: event.target.value as ScoreFilter })}
        >
          <option value="all">All Scores</option>
          <option value="high">High (40+)</option>
          <option value="medium">Medium (20-39)</option>
          <option value="low">Low (&lt;20)</option>
        </select>
      </label>
      <label className={LABEL}>
        Access
        <select
          className={SELECT}
          value={filters.joinability}
          onChange={(event) => onChange({ ...filters, joinability: event.target.value })}
        >
          <option value="all">All Access</option>
          <option value="open">Open to Join</option>
          <option value="invite-only">Invite-only</option>
        </select>
      </label>
      <div className="flex items-end">
        <button
          type="button"
          onClick={onReset}
          className="w-full rounded-lg bg-gray-100 px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200"
        >
          Reset Filters
        </button>
      </div>
    </div>
  );
}
