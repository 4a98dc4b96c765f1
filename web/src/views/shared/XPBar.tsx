import { getXpForLevel } from '../../core/utils/levels';

export interface XPBarProps {
  xp?: number;
  level?: number;
}

/** Progress within a level: earned and needed XP since the level began, as a share for the bar. */
export function levelProgress(xp: number, level: number): { earned: number; span: number; share: number } {
  const base = getXpForLevel(level);
  const span = getXpForLevel(level + 1) - base;
  const earned = xp - base;
  return { earned, span, share: span <= 0 ? 100 : (earned / span) * 100 };
}

/** A user's level, progress towards the next one and total XP. */
export function XPBar({ xp, level }: XPBarProps) {
  const totalXp = xp || 0;
  const currentLevel = level || 1;
  const { earned, span, share } = levelProgress(totalXp, currentLevel);
  const group = (value: number) => value.toLocaleString();
  return (
    <div className="w-full">
      <div className="flex items-baseline justify-between">
        <span className="text-sm text-gray-700 dark:text-gray-200">
          Level <strong>{currentLevel}</strong>
        </span>
        <span className="text-xs text-gray-500 dark:text-gray-400">
          {group(earned)} / {group(span)} XP
        </span>
      </div>
      <div className="mt-1 h-2 w-full overflow-hidden rounded-full bg-gray-200 dark:bg-gray-700">
        <div
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(share)}
          className="h-full rounded-full bg-linear-to-r from-cyan-400 to-blue-500 transition-all duration-500"
          style={{ width: `${Math.min(100, Math.max(0, share))}%` }}
        />
      </div>
      <p className="mt-1 text-right text-xs text-gray-500 dark:text-gray-400">{group(totalXp)} Total XP</p>
    </div>
  );
}
