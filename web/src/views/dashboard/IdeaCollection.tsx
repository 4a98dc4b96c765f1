import type { Idea } from '../../core/types/idea';
import { IdeaCard, type IdeaCardProps } from '../shared/IdeaCard';
import { IdeaListRow } from './IdeaListRow';

export interface IdeaCollectionProps {
  ideas: readonly Idea[];
  mode: 'grid' | 'list';
  /** The card arguments of one idea (everything but the idea itself). */
  cardProps: (idea: Idea) => Omit<IdeaCardProps, 'idea'>;
}

/** Ideas as a grid of cards or as list rows. */
export function IdeaCollection({ ideas, mode, cardProps }: IdeaCollectionProps) {
  if (mode === 'list') {
    return (
      <ul className="space-y-3">
        {ideas.map((idea) => (
          <li key={idea.id}>
            <IdeaListRow idea={idea} />
          </li>
        ))}
      </ul>
    );
  }
  return (
    <ul className="grid gap-6 sm:grid-cols-2 lg:grid-cols-3">
      {ideas.map((idea) => (
        <li key={idea.id}>
          <IdeaCard idea={idea} {...cardProps(idea)} />
        </li>
      ))}
    </ul>
  );
}
