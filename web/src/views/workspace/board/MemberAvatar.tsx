import { resolveAvatarUrl } from '../../../core/avatarUrl';
import type { UserProfile } from '../../../core/types/user';

export interface MemberAvatarProps {
  member: Pick<UserProfile, 'displayName' | 'avatarUrl'>;
  /** Tailwind size classes. */
  sizeClass?: string;
  /** False when the name is written beside the picture, so it is not read twice. */
  named?: boolean;
}

/** A round picture with the member's name as its tooltip; the initial stands in without a picture. */
export function MemberAvatar({ member, sizeClass = 'h-6 w-6 text-[10px]', named = true }: MemberAvatarProps) {
  const name = member.displayName || 'Member';
  const ring = `${sizeClass} shrink-0 rounded-full border-2 border-white dark:border-slate-800`;
  if (member.avatarUrl) {
    return (
      <img
        src={resolveAvatarUrl(member.avatarUrl)}
        alt={named ? name : ''}
        title={named ? name : undefined}
        className={`${ring} bg-gray-200 object-cover`}
      />
    );
  }
  return (
    <span
      role={named ? 'img' : undefined}
      aria-label={named ? name : undefined}
      aria-hidden={named ? undefined : true}
      title={named ? name : undefined}
      className={`${ring} flex items-center justify-center bg-cyan-600 font-bold text-white`}
    >
      {name.charAt(0).toUpperCase()}
    </span>
  );
}
