/** A round profile picture linking to the person's profile; the initial stands in without a picture. */
import { Link } from 'react-router-dom';
import { resolveAvatarUrl } from '../../../core/avatarUrl';
import type { UserProfile } from '../../../core/types/user';

export interface PersonAvatarProps {
  person: Pick<UserProfile, 'id' | 'displayName' | 'avatarUrl'>;
  size?: 'sm' | 'md';
  className?: string;
}

export function PersonAvatar({ person, size = 'md', className = '' }: PersonAvatarProps) {
  const dimension = size === 'sm' ? 'h-8 w-8 text-xs' : 'h-10 w-10 text-sm';
  const name = person.displayName || 'Member';
  return (
    <Link to={`/profile/${person.id}`} title={name} className={`inline-block shrink-0 ${className}`}>
      {person.avatarUrl ? (
        <img src={resolveAvatarUrl(person.avatarUrl)} alt={name} className={`${dimension} rounded-full border-2 border-white object-cover dark:border-slate-800`} />
      ) : (
        <span
          aria-label={name}
          className={`${dimension} flex items-center justify-center rounded-full border-2 border-white bg-cyan-600 font-bold text-white dark:border-slate-800`}
        >
          {name.charAt(0).toUpperCase()}
        </span>
      )}
    </Link>
  );
}
