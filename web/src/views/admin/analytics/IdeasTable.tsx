import { useEffect, useState, type UIEvent } from 'react';
import type { IdeaAnalyticsRow } from '../../../core/types/analytics';
import type { SortColumn, SortDirection } from './ideaRows';

const ROW_HEIGHT = 64;
const VIEW_HEIGHT = 560;
const OVERSCAN = 6;
const GRID = 'grid grid-cols-[minmax(12rem,2.2fr)_minmax(10rem,1.6fr)_minmax(8rem,1.3fr)_minmax(7rem,1.2fr)_4rem_4rem_7rem_6rem_6.5rem] gap-3 px-4';

const COLUMNS: [SortColumn, string][] = [
  ['title', 'Title'],
  ['creatorName', 'Creator'],
  ['stage', 'Stage'],
  ['domain', 'Domain'],
  ['joinsCount', 'Joins'],
  ['teamSize', 'Team'],
  ['progressPercentage', 'Progress'],
  ['status', 'Status'],
  ['createdAt', 'Created'],
];

const STATUS_PILL: Record<string, string> = {
  active: 'bg-green-100 text-green-800 dark:bg-green-900 dark:text-green-100',
  archived: 'bg-gray-200 text-gray-700 dark:bg-gray-700 dark:text-gray-200',
  draft: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900 dark:text-yellow-100',
};
const OTHER_PILL = 'bg-red-100 text-red-800 dark:bg-red-900 dark:text-red-100';

function Row({ row, top }: { row: IdeaAnalyticsRow; top: number }) {
  const markers = `${row.isConfidential ? '🔒 ' : ''}${row.contributorInvolvement ? '👥 ' : ''}${row.joinability === 'invite-only' ? '🔐' : ''}`;
  const progress = Math.min(100, Math.max(0, row.progressPercentage));
  return (
    <div
      role="row"
      className={`${GRID} absolute inset-x-0 items-center border-b border-gray-100 text-sm dark:border-gray-700`}
      style={{ top, height: ROW_HEIGHT }}
    >
      <div role="cell" className="min-w-0">
        <div className="truncate font-medium text-gray-900 dark:text-gray-100" title={row.title}>
          {row.title}
        </div>
        {markers !== '' && <div className="text-xs">{markers}</div>}
      </div>
      <div role="cell" className="min-w-0">
        <div className="truncate text-gray-800 dark:text-gray-100">{row.creatorName}</div>
        <div className="truncate text-xs text-gray-500 dark:text-gray-400">{row.creatorEmail}</div>
      </div>
      <div role="cell" className="truncate text-gray-700 dark:text-gray-200">
        {row.stage}
      </div>
      <div role="cell" className="truncate text-gray-700 dark:text-gray-200">
        {row.domain}
      </div>
      <div role="cell" className="text-gray-700 dark:text-gray-200">
        {row.joinsCount}
      </div>
      <div role="cell" className="text-gray-700 dark:text-gray-200">
        {row.teamSize}
      </div>
      <div role="cell" className="flex items-center gap-2">
        <div className="h-2 flex-1 rounded-full bg-gray-100 dark:bg-gray-700">
          <div className="h-2 rounded-full bg-cyan-500" style={{ width: `${progress}%` }} />
        </div>
        <span className="text-xs text-gray-700 dark:text-gray-200">{row.progressPercentage}%</span>
      </div>
      <div role="cell">
        <span className={`rounded-full px-2 py-0.5 text-xs font-medium ${STATUS_PILL[row.status] ?? OTHER_PILL}`}>{row.status}</span>
      </div>
      <div role="cell" className="text-gray-700 dark:text-gray-200">
        {row.createdAt.toLocaleDateString()}
      </div>
    </div>
  );
}

function PendingRow({ top }: { top: number }) {
  return (
    <div role="row" aria-busy="true" className={`${GRID} absolute inset-x-0 items-center border-b border-gray-100 text-sm dark:border-gray-700`} style={{ top, height: ROW_HEIGHT }}>
      <div role="cell" className="h-3 w-2/3 animate-pulse rounded bg-gray-100 dark:bg-gray-700" />
    </div>
  );
}

/**
 * The ideas table: sortable headers and only the rows in view rendered. Rows come from the
 * server a page at a time (`rowAt`, `want`), so 100,000 ideas neither travel nor sit in memory
 * at once; a row whose page is on its way shows as a placeholder.
 */
export function IdeasTable(props: {
  total: number;
  rowAt: (index: number) => IdeaAnalyticsRow | undefined;
  want: (first: number, last: number) => void;
  column: SortColumn;
  direction: SortDirection;
  onSort: (column: SortColumn) => void;
}) {
  const [scrollTop, setScrollTop] = useState(0);
  const first = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(props.total, Math.ceil((scrollTop + VIEW_HEIGHT) / ROW_HEIGHT) + OVERSCAN);
  const onScroll = (event: UIEvent<HTMLDivElement>) => setScrollTop(event.currentTarget.scrollTop);
  const { want } = props;
  useEffect(() => want(first, last), [want, first, last]);

  const shown = [];
  for (let index = first; index < last; index += 1) {
    const row = props.rowAt(index);
    shown.push(row ? <Row key={row.id} row={row} top={index * ROW_HEIGHT} /> : <PendingRow key={`pending-${index}`} top={index * ROW_HEIGHT} />);
  }

  return (
    <div className="overflow-x-auto rounded-xl border border-gray-200 bg-white dark:border-gray-700 dark:bg-gray-800">
      <div role="table" aria-rowcount={props.total + 1} className="min-w-[68rem]">
        <div role="row" className={`${GRID} border-b border-gray-200 bg-gray-50 py-3 dark:border-gray-700 dark:bg-gray-900`}>
          {COLUMNS.map(([column, label]) => (
            <button
              key={column}
              type="button"
              role="columnheader"
              aria-sort={props.column === column ? (props.direction === 'asc' ? 'ascending' : 'descending') : 'none'}
              onClick={() => props.onSort(column)}
              className="text-left text-xs font-semibold uppercase tracking-wide text-gray-600 hover:text-cyan-700 dark:text-gray-300 dark:hover:text-cyan-400"
            >
              {label}
              {props.column === column ? (props.direction === 'asc' ? ' ↑' : ' ↓') : ''}
            </button>
          ))}
        </div>
        {props.total === 0 ? (
          <div role="row" className="px-4 py-10 text-center text-sm text-gray-500 dark:text-gray-400">
            <div role="cell">No ideas found matching your filters.</div>
          </div>
        ) : (
          <div className="overflow-y-auto" style={{ maxHeight: VIEW_HEIGHT }} onScroll={onScroll} data-testid="ideas-table-body">
            <div className="relative" style={{ height: props.total * ROW_HEIGHT }}>
              {shown}
            </div>
          </div>
        )}
      </div>
    </div>
  );
}
