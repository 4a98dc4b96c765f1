import { resolveAvatarUrl } from '../../../../core/avatarUrl';
import type { UserProfile } from '../../../../core/types/user';

/** A team member's avatar and name. */
export function PersonChip({ person }: { person: Pick<UserProfile, 'displayName' | 'avatarUrl'> }) {
  return (
    <span className="flex items-center gap-2">
      <img src={resolveAvatarUrl(person.avatarUrl)} alt="" className="h-7 w-7 rounded-full bg-gray-200 object-cover" />
      <span className="text-sm text-gray-800 dark:text-gray-200">{person.displayName}</span>
    </span>
  );
}
