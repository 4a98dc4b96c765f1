/**
 * Total XP needed to reach `level`: 0 up to level 1, then each level costs 50 XP more than the
 * one before, starting at 100. Mirrors the server's award arithmetic for display only.
 */
export function getXpForLevel(level: number): number {
  if (level <= 1) return 0;
  const n = level - 1;
  return (n * (100 + (100 + (n - 1) * 50))) / 2;
}
