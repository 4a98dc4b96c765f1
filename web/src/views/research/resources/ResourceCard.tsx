import { memo } from 'react';
import type { Resource } from '../../../core/types/discussion';
import { isWebAddress } from '../../../core/utils/webAddress';
import { formatTimeAgo } from '../../../core/utils/relativeTime';
import { resourceHost } from './libraryRules';

export interface ResourceCardProps {
  resource: Resource;
  adderName: string;
  summary: string | undefined;
  summaryLoading: boolean;
  upvoted: boolean;
  mayChange: boolean;
  selectionMode: boolean;
  selected: boolean;
  onToggleSelect: (id: string) => void;
  onUpvote: (resource: Resource) => void;
  onSummarize: (resource: Resource) => void;
  onEdit: (resource: Resource) => void;
  onDelete: (resource: Resource) => void;
}

/**
 * The site mark is drawn here from the host's first letter: the application works without the
 * internet, so no icon service is asked (which would also tell it every address in the library).
 */
function SiteMark({ url }: { url: string }) {
  const host = resourceHost(url);
  if (host === null) return null;
  const letter = host.replace(/^www\./, '').charAt(0).toUpperCase();
  return (
    <span aria-hidden="true" className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-cyan-100 text-sm font-bold text-cyan-800 dark:bg-cyan-900 dark:text-cyan-100">
      {letter}
    </span>
  );
}

const CHIP = 'rounded-full px-2 py-0.5 text-xs font-medium';

export const ResourceCard = memo(function ResourceCard({
  resource,
  adderName,
  summary,
  summaryLoading,
  upvoted,
  mayChange,
  selectionMode,
  selected,
  onToggleSelect,
  onUpvote,
  onSummarize,
  onEdit,
  onDelete,
}: ResourceCardProps) {
  const createdAt = resource.createdAt;
  return (
    <li
      data-testid="resource-card"
      className={`group relative rounded-xl border bg-white p-4 shadow-sm [contain-intrinsic-size:auto_150px] [content-visibility:auto] dark:bg-gray-800 ${selected ? 'border-cyan-500 ring-2 ring-cyan-400' : 'border-gray-200 dark:border-gray-700'}`}
    >
      {selectionMode && (
        <input
          type="checkbox"
          aria-label={`Select ${resource.name}`}
          checked={selected}
          onChange={() => onToggleSelect(resource.id)}
          className="absolute right-3 top-3 h-4 w-4"
        />
      )}
      <div className="flex items-start gap-3 pr-6">
        <SiteMark url={resource.url} />
        <div className="min-w-0 flex-1">
          {isWebAddress(resource.url) ? (
            <a href={resource.url} target="_blank" rel="noopener noreferrer" className="break-words font-semibold text-cyan-700 hover:underline dark:text-cyan-300">
              {resource.name}
            </a>
          ) : (
            <span className="break-words font-semibold text-gray-900 dark:text-gray-100">{resource.name}</span>
          )}
          <p className="mt-1 break-words text-sm text-gray-600 dark:text-gray-300">{summary ?? resource.description}</p>
        </div>
      </div>
      <div className="mt-3 flex flex-wrap items-center gap-2">
        {resource.category !== undefined && <span className={`${CHIP} bg-gray-100 text-gray-700 dark:bg-gray-700 dark:text-gray-200`}>{resource.category}</span>}
        <button
          type="button"
          aria-pressed={upvoted}
          aria-label={`Upvote ${resource.name}`}
          onClick={() => onUpvote(resource)}
          className={`${CHIP} border ${upvoted ? 'border-cyan-500 bg-cyan-100 text-cyan-800 dark:bg-cyan-900 dark:text-cyan-100' : 'border-gray-300 text-gray-600 dark:border-gray-600 dark:text-gray-300'}`}
        >
          ▲ <span data-testid="upvote-count">{resource.upvotes?.length ?? 0}</span>
        </button>
        <button
          type="button"
          onClick={() => onSummarize(resource)}
          disabled={summaryLoading}
          className={`${CHIP} border border-indigo-300 text-indigo-700 hover:bg-indigo-50 disabled:opacity-50 dark:border-indigo-700 dark:text-indigo-300 dark:hover:bg-indigo-900/40`}
        >
          {summaryLoading ? '...' : '🤖 AI Summary'}
        </button>
        {resource.source === 'ai' && <span className={`${CHIP} bg-indigo-100 text-indigo-800 dark:bg-indigo-900 dark:text-indigo-100`}>🤖 AI Sourced</span>}
      </div>
      <p className="mt-3 text-xs text-gray-500 dark:text-gray-400">
        Added by {adderName}
        {createdAt !== undefined && createdAt !== null && ` · ${formatTimeAgo(createdAt)}`}
      </p>
      {mayChange && !selectionMode && (
        <div className="absolute bottom-3 right-3 flex gap-1 opacity-0 transition-opacity focus-within:opacity-100 group-hover:opacity-100">
          <button type="button" title="Edit" aria-label="Edit" onClick={() => onEdit(resource)} className="rounded p-1 text-gray-500 hover:bg-gray-100 dark:hover:bg-gray-700">
            ✏️
          </button>
          <button type="button" title="Delete" aria-label="Delete" onClick={() => onDelete(resource)} className="rounded p-1 text-gray-500 hover:bg-red-50 dark:hover:bg-red-900/40">
            🗑️
          </button>
        </div>
      )}
    </li>
  );
});
