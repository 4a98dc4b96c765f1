import { knownBadges } from './badgeDisplay';

/** The "BADGES" section; nothing when the user has no badge with a display record. */
export function BadgeList({ badges }: { badges?: readonly string[] }) {
  const shown = knownBadges(badges);
  if (shown.length === 0) return null;
  return (
    <section className="mt-4 w-full">
      <h2 className="text-xs font-bold tracking-widest text-gray-500 dark:text-gray-400">BADGES</h2>
      <ul className="mt-2 flex flex-wrap gap-2">
        {shown.map((badge) => (
          <li
            key={badge.name}
            title={badge.description}
            className="flex items-center gap-1 rounded-full bg-amber-100 px-3 py-1 text-sm font-medium text-amber-800 dark:bg-amber-900/40 dark:text-amber-300"
          >
            <span aria-hidden="true">{badge.icon}</span>
            {badge.name}
          </li>
        ))}
      </ul>
    </section>
  );
}
