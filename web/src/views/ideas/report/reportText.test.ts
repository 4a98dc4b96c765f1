import { describe, expect, it } from 'vitest';
import { collapseRepeatedWords, formatMetricLabel } from './reportText';

describe('collapseRepeatedWords', () => {
  it.each([
    ['four in a row become one', 'Score is very very very very high', 'Score is very high'],
    ['case is ignored, the first spelling stays', 'Early EARLY early Early stage', 'Early stage'],
    ['any white space separates', 'the\tthe\nthe  the end', 'the end'],
    ['more than four also become one', 'go go go go go go now', 'go now'],
    ['three in a row stay as written', 'very very very good', 'very very very good'],
    ['a longer word that starts the same breaks the run', 'the the the theory', 'the the the theory'],
    ['a word before punctuation still counts', 'no no no no.', 'no.'],
    ['words in other scripts count too', 'très très très très bien', 'très bien'],
    ['runs are found anywhere in the text', 'a a a a b c c c c', 'a b c'],
  ])('%s', (_case, text, shown) => {
    expect(collapseRepeatedWords(text)).toBe(shown);
  });
});

describe('formatMetricLabel', () => {
  it.each([
    ['originality', 'Originality'],
    ['marketPotential', 'Market Potential'],
    ['profitabilityImpact', 'Profitability Impact'],
    ['executionReadiness', 'Execution Readiness'],
  ])('%s → %s', (name, label) => {
    expect(formatMetricLabel(name)).toBe(label);
  });
});
