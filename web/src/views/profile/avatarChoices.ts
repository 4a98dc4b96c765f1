/** The illustrated characters offered on one's own profile, in the order shown. */
export const AVATAR_SEEDS = [
  'Scientist',
  'Doctor',
  'Construction-Worker',
  'Engineer',
  'Farmer',
  'Homemaker',
  'Police',
  'Military',
  'Artist',
  'Musician',
] as const;

/**
 * Base address of the avatar illustration service (VITE_AVATAR_SERVICE_URL at build time).
 * Empty means our own server, which draws the characters; the addresses are then root-relative
 * and must be shown through `resolveAvatarUrl`.
 */
export const AVATAR_SERVICE_BASE: string = ((import.meta.env.VITE_AVATAR_SERVICE_URL as string | undefined) ?? '')
  .trim()
  .replace(/\/+$/, '');

/** The stored address of one character. */
export function avatarChoiceUrl(seed: string, base: string = AVATAR_SERVICE_BASE): string {
  return `${base}/8.x/avataaars/svg?seed=${encodeURIComponent(seed)}`;
}
