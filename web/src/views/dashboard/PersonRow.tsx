import { useNavigate } from 'react-router-dom';
import { resolveAvatarUrl } from '../../core/avatarUrl';
import { DomainChips } from './DomainChips';
import type { PersonViewProps } from './PersonCard';
import { PortfolioLink } from './PortfolioLink';
import { personRowRole } from './personLabels';

/** A person in the People list; the whole row opens the profile. */
export function PersonRow({ person, onInvite }: PersonViewProps) {
  const navigate = useNavigate();
  const open = () => navigate(`/profile/${person.id}`);
  return (
    <div
      role="link"
      tabIndex={0}
      onClick={open}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          open();
        }
      }}
      className="flex cursor-pointer flex-col gap-3 rounded-lg bg-white p-4 shadow-sm hover:shadow md:flex-row md:items-center dark:bg-gray-800"
    >
      <img src={resolveAvatarUrl(person.avatarUrl)} alt={person.displayName} className="h-10 w-10 rounded-full bg-gray-200 object-cover" />
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <span className="font-semibold text-gray-900 dark:text-white">{person.displayName}</span>
          {person.portfolioUrl && <PortfolioLink url={person.portfolioUrl} />}
        </div>
        <p className="text-sm text-gray-500">{`@${person.username || 'N/A'}`}</p>
      </div>
      <div className="md:w-64">
        <DomainChips domains={person.domains ?? []} />
      </div>
      <span className="text-sm text-gray-600 dark:text-gray-300">{`Level ${person.level ?? 1}`}</span>
      <span className="text-sm text-cyan-700 dark:text-cyan-400">{personRowRole(person)}</span>
      {onInvite && (
        <button
          type="button"
          onClick={(event) => {
            event.stopPropagation();
            onInvite(person);
          }}
          onKeyDown={(event) => event.stopPropagation()}
          className="rounded-lg bg-cyan-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-cyan-700"
        >
          Invite
        </button>
      )}
    </div>
  );
}
