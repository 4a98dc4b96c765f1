import type { IdeaSortColumn } from '../../../core/services/analyticsService';
import type { IdeaAnalyticsRow } from '../../../core/types/analytics';

export type SortColumn = IdeaSortColumn;
export type SortDirection = 'asc' | 'desc';

/** A header click: the sort column flips its direction; another column becomes it, descending. */
export function nextSort(
  current: { column: SortColumn; direction: SortDirection },
  clicked: SortColumn,
): { column: SortColumn; direction: SortDirection } {
  if (current.column === clicked) return { column: clicked, direction: current.direction === 'asc' ? 'desc' : 'asc' };
  return { column: clicked, direction: 'desc' };
}

export const CSV_HEADER = [
  'Title',
  'Creator',
  'Email',
  'Stage',
  'Domain',
  'Joins',
  'Team Size',
  'Progress %',
  'Status',
  'Created At',
  'Confidential',
  'Contributor Involvement',
  'Joinability',
];

/**
 * One quoted CSV cell. Quotes are doubled; a cell a spreadsheet would read as a formula
 * (starting with =, +, - or @) is prefixed with an apostrophe so it stays text.
 */
export function csvCell(value: string | number): string {
  let text = String(value);
  if (/^[=+\-@]/.test(text)) text = `'${text}`;
  return `"${text.replace(/"/g, '""')}"`;
}

const yesNo = (value: boolean) => (value ? 'Yes' : 'No');

export function ideaRowsCsv(rows: readonly IdeaAnalyticsRow[]): string {
  const lines = [CSV_HEADER.map(csvCell).join(',')];
  for (const row of rows) {
    lines.push(
      [
        row.title,
        row.creatorName,
        row.creatorEmail,
        row.stage,
        row.domain,
        row.joinsCount,
        row.teamSize,
        row.progressPercentage,
        row.status,
        row.createdAt.toISOString(),
        yesNo(row.isConfidential),
        yesNo(row.contributorInvolvement),
        row.joinability,
      ]
        .map(csvCell)
        .join(','),
    );
  }
  return lines.join('\n');
}

export function csvFileName(now: Date = new Date()): string {
  return `quillmere-analytics-${now.toISOString().slice(0, 10)}.csv`;
}

/** Offers `text` for saving under `name`, as a browser download. */
export function saveCsv(text: string, name: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8;' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}
