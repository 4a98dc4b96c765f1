// Written out in full so the stylesheet build finds every class.
export const DOMAIN_TINTS = [
  'bg-cyan-100 text-cyan-800 dark:bg-cyan-900/50 dark:text-cyan-300',
  'bg-blue-100 text-blue-800 dark:bg-blue-900/50 dark:text-blue-300',
  'bg-green-100 text-green-800 dark:bg-green-900/50 dark:text-green-300',
  'bg-purple-100 text-purple-800 dark:bg-purple-900/50 dark:text-purple-300',
  'bg-pink-100 text-pink-800 dark:bg-pink-900/50 dark:text-pink-300',
  'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/50 dark:text-yellow-300',
  'bg-indigo-100 text-indigo-800 dark:bg-indigo-900/50 dark:text-indigo-300',
  'bg-red-100 text-red-800 dark:bg-red-900/50 dark:text-red-300',
] as const;

/**
 * The tint index (0 to 7) of a domain chip, from a string hash so a domain always gets the same
 * tint. Only the shift wraps to 32 bits (`<<` does); the sum itself is kept as a plain number.
 */
export function domainTintIndex(domain: string): number {
  let hash = 0;
  for (let i = 0; i < domain.length; i += 1) {
    hash = domain.charCodeAt(i) + ((hash << 5) - hash);
  }
  return Math.abs(hash) % DOMAIN_TINTS.length;
}

export function domainTintClasses(domain: string): string {
  return DOMAIN_TINTS[domainTintIndex(domain)];
}
