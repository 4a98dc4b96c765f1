const STOP_WORDS = new Set(['a', 'an', 'the', 'in', 'on', 'for', 'with', 'is', 'are', 'was', 'were', 'it', 'of', 'to']);

/**
 * Search prefixes of the given texts (and of the texts inside given lists): every word of three or
 * more letters or digits that is not a stop word contributes its prefixes from length 3 up to the
 * whole word. Each prefix appears once, in the order first met; other arguments are ignored.
 */
export function buildKeywords(...sources: unknown[]): string[] {
  const keywords = new Set<string>();
  const texts = sources.flatMap((source) =>
    typeof source === 'string' ? [source] : Array.isArray(source) ? source.filter((item) => typeof item === 'string') : [],
  );
  for (const text of texts) {
    for (const word of text.toLowerCase().split(/[^a-z0-9]+/)) {
      if (word.length <= 2 || STOP_WORDS.has(word)) continue;
      for (let end = 3; end <= word.length; end++) keywords.add(word.slice(0, end));
    }
  }
  return [...keywords];
}
