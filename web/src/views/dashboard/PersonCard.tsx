import { Link } from 'react-router-dom';
import { resolveAvatarUrl } from '../../core/avatarUrl';
import type { UserProfile } from '../../core/types/user';
import { XPBar } from '../shared/XPBar';
import { DomainChips } from './DomainChips';
import { PortfolioLink } from './PortfolioLink';
import { personCardRole } from './personLabels';

export interface PersonViewProps {
  person: UserProfile;
  /** Set when the viewer may invite this person. */
  onInvite?: (person: UserProfile) => void;
}

/** A person in the People grid: picture, names, role, experience and, for executors, their skills. */
export function PersonCard({ person, onInvite }: PersonViewProps) {
  const isExecutor = person.role === 'executor';
  return (
    <article className="flex h-full flex-col gap-3 rounded-xl bg-white p-5 shadow dark:bg-gray-800">
      <div className="flex items-center gap-3">
        <Link to={`/profile/${person.id}`}>
          <img src={resolveAvatarUrl(person.avatarUrl)} alt={person.displayName} className="h-14 w-14 rounded-full bg-gray-200 object-cover" />
        </Link>
        <div className="min-w-0">
          <div className="flex items-center gap-2">
            <h3 className="truncate font-semibold text-gray-900 dark:text-white">{person.displayName}</h3>
            {person.portfolioUrl && <PortfolioLink url={person.portfolioUrl} />}
          </div>
          {person.username && <p className="text-sm text-gray-500">{`@${person.username}`}</p>}
          <p className="text-xs text-cyan-700 dark:text-cyan-400">{personCardRole(person)}</p>
        </div>
      </div>
      <XPBar xp={person.xp} level={person.level} />
      {isExecutor && (
        <div className="space-y-2 text-sm text-gray-700 dark:text-gray-300">
          <div>
            <p className="font-medium">Domains</p>
            {person.domains && person.domains.length > 0 ? (
              <DomainChips domains={person.domains} />
            ) : (
              <p className="text-gray-500">No domains specified.</p>
            )}
          </div>
          <p>
            <span className="font-medium">Commitment:</span> {person.commitment || 'N/A'}
          </p>
          <p>
            <span className="font-medium">Availability:</span> {person.availability ? `${person.availability} hrs/week` : 'N/A'}
          </p>
        </div>
      )}
      <div className="mt-auto flex gap-2">
        <Link
          to={`/profile/${person.id}`}
          className="flex-1 rounded-lg bg-gray-100 px-3 py-2 text-center text-sm font-medium text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200"
        >
          View Profile
        </Link>
        {onInvite && (
          <button
            type="button"
            onClick={() => onInvite(person)}
            className="flex-1 rounded-lg bg-cyan-600 px-3 py-2 text-sm font-medium text-white hover:bg-cyan-700"
          >
            Invite to Idea
          </button>
        )}
      </div>
    </article>
  );
}
