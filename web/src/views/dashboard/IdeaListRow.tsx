import { Link } from 'react-router-dom';
import { getStageColorClasses } from '../../core/vocabulary';
import { ProgressBar, type CardIdea } from '../shared/IdeaCard';

/** An idea as one line of the list mode: stage, title, one line of summary, progress. */
export function IdeaListRow({ idea }: { idea: CardIdea }) {
  return (
    <Link
      to={`/idea/${idea.id}`}
      className="flex flex-col gap-3 rounded-lg bg-white p-4 shadow-sm ring-1 ring-black/5 hover:shadow md:flex-row md:items-center dark:bg-gray-800 dark:ring-white/10"
    >
      {idea.progressStage && (
        <span className={`w-fit shrink-0 rounded-full px-2.5 py-0.5 text-xs font-medium ${getStageColorClasses(idea.progressStage)}`}>
          {idea.progressStage}
        </span>
      )}
      <div className="min-w-0 flex-1">
        <h3 className="font-semibold text-gray-900 dark:text-white">{idea.title || 'Untitled Idea'}</h3>
        <p className="truncate text-sm text-gray-600 dark:text-gray-300">{idea.publicSummary || idea.overview}</p>
      </div>
      <div className="w-full md:w-48">
        <ProgressBar percentage={idea.progressPercentage} />
      </div>
    </Link>
  );
}
