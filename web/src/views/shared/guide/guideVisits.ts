/**
 * Whether the room guide opens by itself: once per user, idea and room type on this machine,
 * remembered in local storage, and never again by itself after it was dismissed.
 */

export type GuideStart = 'first-visit' | 'help-button' | 'nothing';

type Flags = Pick<Storage, 'getItem' | 'setItem'>;

const suffix = (roomType: string, ideaId: string, userId: string) => `${roomType}-${ideaId}-${userId}`;
export const visitedKey = (roomType: string, ideaId: string, userId: string) => `guide-visited-${suffix(roomType, ideaId, userId)}`;
export const dismissedKey = (roomType: string, ideaId: string, userId: string) => `guide-dismissed-${suffix(roomType, ideaId, userId)}`;

/** Reading storage that refuses (a locked-down profile) counts as nothing stored. */
function read(flags: Flags, key: string): boolean {
  try {
    return flags.getItem(key) === 'true';
  } catch {
    return false;
  }
}

function mark(flags: Flags, key: string): void {
  try {
    flags.setItem(key, 'true');
  } catch {
    // Without storage the guide simply greets again next time.
  }
}

/** What a visit shows; a first visit is recorded as it is answered. Without a user: nothing. */
export function startGuide(flags: Flags, roomType: string, ideaId: string, userId: string | null | undefined): GuideStart {
  if (userId === null || userId === undefined || userId === '') return 'nothing';
  if (read(flags, dismissedKey(roomType, ideaId, userId))) return 'help-button';
  if (read(flags, visitedKey(roomType, ideaId, userId))) return 'nothing';
  mark(flags, visitedKey(roomType, ideaId, userId));
  return 'first-visit';
}

export function recordDismissal(flags: Flags, roomType: string, ideaId: string, userId: string): void {
  mark(flags, dismissedKey(roomType, ideaId, userId));
}
