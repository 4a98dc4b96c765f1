import type { UserProfile } from '../../../core/types/user';
import { TaskPriority_VALUES, type TaskPriority } from '../../../core/vocabulary.generated';
import { INITIAL_FILTER, isFilterActive, type BoardFilter } from './boardRules';

export interface BoardFiltersProps {
  filter: BoardFilter;
  onChange: (filter: BoardFilter) => void;
  teamMembers: readonly UserProfile[];
  currentUserId: string | null | undefined;
}

const SELECT =
  'rounded-lg border border-gray-300 bg-white px-2 py-1.5 text-sm text-gray-800 focus:border-cyan-500 focus:ring-1 focus:ring-cyan-500 focus:outline-none dark:border-slate-600 dark:bg-slate-800 dark:text-gray-100';

/** The board's filter panel: assignee, priority and help needed, with a reset while any is set. */
export function BoardFilters({ filter, onChange, teamMembers, currentUserId }: BoardFiltersProps) {
  return (
    <div className="mt-3 flex flex-wrap items-center gap-3 rounded-xl bg-gray-50 p-3 dark:bg-slate-900/60" data-testid="board-filters">
      <select
        aria-label="Assignee"
        value={filter.assignee}
        onChange={(event) => onChange({ ...filter, assignee: event.target.value })}
        className={`${SELECT} max-w-[12rem]`}
      >
        <option value="all">All assignees</option>
        {teamMembers.map((member) => (
          <option key={member.id} value={member.id}>
            {member.displayName}
          </option>
        ))}
        {currentUserId && <option value={currentUserId}>Just me</option>}
      </select>
      <select
        aria-label="Priority"
        value={filter.priority}
        onChange={(event) => onChange({ ...filter, priority: event.target.value as 'all' | TaskPriority })}
        className={SELECT}
      >
        <option value="all">All priorities</option>
        {TaskPriority_VALUES.map((priority) => (
          <option key={priority} value={priority}>
            {priority}
          </option>
        ))}
      </select>
      <label className="flex items-center gap-2 text-sm text-gray-700 dark:text-gray-200">
        <input
          type="checkbox"
          checked={filter.helpNeeded}
          onChange={(event) => onChange({ ...filter, helpNeeded: event.target.checked })}
          className="h-4 w-4 rounded border-gray-300 text-cyan-600 focus:ring-cyan-500"
        />
        Help needed only
      </label>
      {isFilterActive(filter) && (
        <button
          type="button"
          onClick={() => onChange(INITIAL_FILTER)}
          className="rounded-lg px-2 py-1 text-sm font-medium text-cyan-700 hover:bg-cyan-50 dark:text-cyan-400 dark:hover:bg-slate-800"
        >
          Reset
        </button>
      )}
    </div>
  );
}
