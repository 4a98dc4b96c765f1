/**
 * Levels from experience points. Points are awarded on the server only (a published idea, a
 * task moved into "done", a comment); the interface reads them from profiles.
 */

/** Total XP needed to reach `level`: 0 up to level 1, then 25 × (L − 1) × (L + 2). */
export function getXpForLevel(level: number): number {
  if (level <= 1) return 0;
  const n = level - 1;
  return (n * (100 + (100 + (n - 1) * 50))) / 2;
}
