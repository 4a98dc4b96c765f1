import type { Idea } from '../../core/types/idea';
import type { IdeaCardProps } from '../shared/IdeaCard';
import { IdeaCollection } from './IdeaCollection';
import { StatusLine } from './LoadMoreButton';

export interface MyIdeasTabProps {
  created: Idea[];
  joined: Idea[];
  mode: 'grid' | 'list';
  cardProps: (idea: Idea) => Omit<IdeaCardProps, 'idea'>;
}

function Section({ title, ideas, empty, mode, cardProps }: { title: string; ideas: Idea[]; empty: string } & Omit<MyIdeasTabProps, 'created' | 'joined'>) {
  return (
    <section className="mb-10">
      <h2 className="mb-4 text-xl font-semibold text-gray-800 dark:text-gray-100">{title}</h2>
      {ideas.length === 0 ? <StatusLine text={empty} /> : <IdeaCollection ideas={ideas} mode={mode} cardProps={cardProps} />}
    </section>
  );
}

export function MyIdeasTab({ created, joined, mode, cardProps }: MyIdeasTabProps) {
  return (
    <>
      <Section title="My Created Ideas" ideas={created} empty="You haven't created any ideas yet." mode={mode} cardProps={cardProps} />
      <Section title="My Joined Ideas" ideas={joined} empty="You haven't joined any ideas yet." mode={mode} cardProps={cardProps} />
    </>
  );
}
