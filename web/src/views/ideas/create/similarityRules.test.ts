import { describe, expect, it } from 'vitest';
import type { SimilarityResult } from '../../../core/services/geminiService';
import { similarityDecision, similarityLevel, similarityRecommendation, similarityTexts } from './similarityRules';

const result = (similarityScore: number, fields: Partial<SimilarityResult> = {}): SimilarityResult => ({
  isSimilar: true,
  similarIdeaId: 'i1',
  similarityScore,
  justification: 'Both connect farmers and restaurants',
  ...fields,
});

describe('similarityDecision', () => {
  it.each([
    ['90 stops before the report', result(90), 'stop'],
    ['89 generates the report first', result(89), 'after-report'],
    ['not similar', result(95, { isSimilar: false }), 'none'],
  ])('%s', (_case, given, expected) => {
    expect(similarityDecision(given)).toBe(expected);
  });
});

describe('level and recommendation', () => {
  it.each([
    [90, 'extreme', 'join'],
    [85, 'very-high', 'join'],
    [84, 'high', 'collaborate'],
  ])('a score of %i without the analyst\'s own gives %s / %s', (score, level, recommendation) => {
    expect(similarityLevel(result(score))).toBe(level);
    expect(similarityRecommendation(result(score))).toBe(recommendation);
  });

  it("prefers the analyst's level and recommendation", () => {
    const given = result(80, { similarityLevel: 'extreme', recommendation: 'merge' });
    expect(similarityLevel(given)).toBe('extreme');
    expect(similarityRecommendation(given)).toBe('merge');
  });

  it('shows the score in the message and an unknown level like "high"', () => {
    expect(similarityTexts('extreme').message(93)).toBe("Your idea is 93% similar to an existing idea. They're almost identical!");
    expect(similarityTexts('something-else').title).toBe('Hold on a second...');
  });
});
