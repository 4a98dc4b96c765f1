import { lazy, Suspense } from 'react';
import type { Idea } from '../../core/types/idea';
import type { IdeaCardProps } from '../shared/IdeaCard';
import { IdeaCollection } from './IdeaCollection';
import { LoadMoreButton, StatusLine } from './LoadMoreButton';
import { PlaceholderCards } from './PlaceholderCards';
import type { PagedQuery } from './usePagedQuery';
import type { IdeaViewMode } from './viewMode';

const CityView = lazy(() => import('../city/CityView'));

/** The text that replaces the Explore content when the idea query failed. */
export function exploreFailureText(error: unknown): string {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message.includes('index')
    ? 'Database index is missing. Please try different filters or contact support.'
    : 'Could not load ideas. Please try refreshing.';
}

export interface ExploreTabProps {
  pages: PagedQuery<Idea>;
  /** The loaded ideas after the local search and score filters. */
  ideas: Idea[];
  mode: IdeaViewMode;
  cardProps: (idea: Idea) => Omit<IdeaCardProps, 'idea'>;
}

export function ExploreTab({ pages, ideas, mode, cardProps }: ExploreTabProps) {
  if (pages.error !== null) return <StatusLine text={exploreFailureText(pages.error)} />;
  if (mode === 'city') {
    if (pages.loading) return <StatusLine text="Loading city..." />;
    return (
      <Suspense fallback={<StatusLine text="Loading city..." />}>
        <CityView
          ideas={ideas}
          isLoading={pages.loading}
          hasMoreIdeas={pages.hasMore}
          isLoadingMore={pages.loadingMore}
          onLoadMoreIdeas={pages.loadMore}
        />
      </Suspense>
    );
  }
  if (pages.loading) return <PlaceholderCards />;
  return (
    <>
      {ideas.length > 0 && <IdeaCollection ideas={ideas} mode={mode} cardProps={cardProps} />}
      {pages.hasMore ? (
        <LoadMoreButton label="Load More Ideas" busy={pages.loadingMore} onClick={pages.loadMore} />
      ) : (
        <StatusLine text={ideas.length > 0 ? "You've reached the end of the city." : 'No ideas found matching your criteria.'} />
      )}
    </>
  );
}
