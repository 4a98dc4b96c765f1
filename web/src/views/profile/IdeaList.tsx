import type { Idea } from '../../core/types/idea';
import { IdeaCard } from '../shared/IdeaCard';

export interface IdeaListProps {
  title: string;
  ideas: Idea[];
  emptyText: string;
}

/** One portfolio list: its heading with the count, then a card per idea or the empty line. */
export function IdeaList({ title, ideas, emptyText }: IdeaListProps) {
  return (
    <div className="mt-6">
      <h3 className="text-lg font-semibold text-gray-800 dark:text-gray-100">{`${title} (${ideas.length})`}</h3>
      {ideas.length === 0 ? (
        <p className="mt-2 text-gray-500 dark:text-gray-400">{emptyText}</p>
      ) : (
        <ul className="mt-4 grid gap-4 sm:grid-cols-2">
          {ideas.map((idea) => (
            <li key={idea.id}>
              <IdeaCard idea={idea} showActionButton={false} />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
