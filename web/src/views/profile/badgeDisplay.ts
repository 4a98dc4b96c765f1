import { BadgeType } from '../../core/vocabulary.generated';

export interface BadgeDisplay {
  name: string;
  description: string;
  icon: string;
}

/** How each badge is shown; stored values without an entry are not shown. */
export const BADGE_DISPLAY: Readonly<Record<BadgeType, BadgeDisplay>> = {
  [BadgeType.Visionary]: { name: 'Visionary', description: 'You brought a new idea into the city!', icon: '💡' },
};

/** The display records of the badges that have one, in stored order. */
export function knownBadges(badges: readonly string[] | undefined): BadgeDisplay[] {
  return (badges ?? []).flatMap((badge) =>
    Object.hasOwn(BADGE_DISPLAY, badge) ? [BADGE_DISPLAY[badge as BadgeType]] : [],
  );
}
