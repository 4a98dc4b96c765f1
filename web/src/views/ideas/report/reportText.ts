/** Text clean-up and labels for the report display. */

// A word is a run of letters, digits or underscores in any script.
const REPEATED_WORD = /(?<![\p{L}\p{N}_])([\p{L}\p{N}_]+)(?:\s+\1(?![\p{L}\p{N}_])){3,}/giu;

/**
 * Reduces any word that stands four or more times in a row (separated by white space, compared
 * without regard to case) to its first occurrence; shorter runs stay as written. Models sometimes
 * stutter like this in free-text members.
 */
export function collapseRepeatedWords(text: string): string {
  return text.replace(REPEATED_WORD, '$1');
}

/** A score member name as a label: "marketPotential" → "Market Potential". */
export function formatMetricLabel(name: string): string {
  const spaced = name.replace(/([A-Z])/g, ' $1').trim();
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}
