import type { UserProfile } from '../../core/types/user';
import { LoadMoreButton, StatusLine } from './LoadMoreButton';
import { PersonCard } from './PersonCard';
import { PersonRow } from './PersonRow';
import { PlaceholderCards } from './PlaceholderCards';
import type { PagedQuery } from './usePagedQuery';
import type { PeopleViewMode } from './viewMode';

export interface PeopleTabProps {
  pages: PagedQuery<UserProfile>;
  /** The loaded people after the local search. */
  people: UserProfile[];
  mode: PeopleViewMode;
  inviteAction: (person: UserProfile) => ((person: UserProfile) => void) | undefined;
}

export function PeopleTab({ pages, people, mode, inviteAction }: PeopleTabProps) {
  if (pages.error !== null) return <StatusLine text="Could not load people from the city." />;
  if (pages.loading) return <PlaceholderCards />;
  return (
    <>
      {people.length > 0 &&
        (mode === 'grid' ? (
          <ul className="grid gap-6 sm:grid-cols-2 lg:grid-cols-3">
            {people.map((person) => (
              <li key={person.id}>
                <PersonCard person={person} onInvite={inviteAction(person)} />
              </li>
            ))}
          </ul>
        ) : (
          <ul className="space-y-3">
            {people.map((person) => (
              <li key={person.id}>
                <PersonRow person={person} onInvite={inviteAction(person)} />
              </li>
            ))}
          </ul>
        ))}
      {pages.hasMore ? (
        <LoadMoreButton label="Load More People" busy={pages.loadingMore} onClick={pages.loadMore} />
      ) : (
        <StatusLine text={people.length > 0 ? "You've met everyone in the city." : 'No people found in the city matching your criteria.'} />
      )}
    </>
  );
}
