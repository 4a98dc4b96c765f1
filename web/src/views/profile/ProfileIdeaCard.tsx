import { Link } from 'react-router-dom';
import type { IdeaRecord } from './ideaReads';

/**
 * A compact, action-free card for one idea in the profile's portfolio lists: title linking to the
 * idea, its stage and its public summary (else its overview).
 */
export function ProfileIdeaCard({ idea }: { idea: IdeaRecord }) {
  const summary = idea.publicSummary || idea.overview || '';
  return (
    <article className="flex h-full flex-col rounded-xl bg-white p-5 shadow ring-1 ring-black/5 transition hover:shadow-lg dark:bg-gray-800 dark:ring-white/10">
      <h3 className="text-lg font-semibold text-gray-900 dark:text-white">
        <Link to={`/idea/${idea.id}`} className="hover:text-cyan-600 dark:hover:text-cyan-400">
          {idea.title || 'Untitled Idea'}
        </Link>
      </h3>
      {idea.progressStage !== undefined && (
        <p className="mt-2 inline-block w-fit rounded-full bg-gray-100 px-2.5 py-0.5 text-xs font-medium text-gray-700 dark:bg-gray-700 dark:text-gray-200">
          {idea.progressStage}
        </p>
      )}
      {summary !== '' && <p className="mt-3 line-clamp-3 text-sm text-gray-600 dark:text-gray-300">{summary}</p>}
    </article>
  );
}
