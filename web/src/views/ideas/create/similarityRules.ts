/** How a similarity result steers report generation, and what the similar-idea dialog says. */
import type { SimilarityResult } from '../../../core/services/geminiService';
import { BLOCKING_SIMILARITY } from './createIdeaRules';

export type SimilarityLevel = 'extreme' | 'very-high' | 'high';
export type SimilarityRecommendation = 'join' | 'merge' | 'collaborate';

/**
 * "stop": show the dialog instead of generating the report; "after-report": generate the report,
 * then show the dialog; "none": just generate the report.
 */
export function similarityDecision(result: SimilarityResult): 'stop' | 'after-report' | 'none' {
  if (!result.isSimilar) return 'none';
  return result.similarityScore >= BLOCKING_SIMILARITY ? 'stop' : 'after-report';
}

export function similarityLevel(result: SimilarityResult): SimilarityLevel {
  if (result.similarityLevel) return result.similarityLevel;
  if (result.similarityScore >= 90) return 'extreme';
  return result.similarityScore >= 85 ? 'very-high' : 'high';
}

export function similarityRecommendation(result: SimilarityResult): SimilarityRecommendation {
  if (result.recommendation) return result.recommendation;
  return result.similarityScore >= 85 ? 'join' : 'collaborate';
}

export interface SimilarityTexts {
  icon: string;
  title: string;
  message: (score: number) => string;
  recommendation: string;
  closing: string;
  /** Tailwind classes of the level's colour: red, orange or yellow. */
  tone: string;
}

export const SIMILARITY_TEXTS: Record<SimilarityLevel, SimilarityTexts> = {
  extreme: {
    icon: '🚨',
    title: '⚠️ Nearly Identical Idea Found!',
    message: (score) => `Your idea is ${score}% similar to an existing idea. They're almost identical!`,
    recommendation: 'We strongly recommend joining this existing idea instead of creating a duplicate.',
    closing: '⚠️ Creating a duplicate idea may fragment the community. We strongly recommend joining the existing idea instead.',
    tone: 'border-red-300 bg-red-50 text-red-800 dark:border-red-700 dark:bg-red-900/30 dark:text-red-200',
  },
  'very-high': {
    icon: '⚠️',
    title: '⚠️ Very Similar Idea Found!',
    message: (score) => `Your idea is ${score}% similar to an existing idea. They're almost the same!`,
    recommendation: 'We recommend joining this idea or proposing a collaboration to combine strengths.',
    closing: '💡 Joining or collaborating will help you build faster and avoid duplicate work!',
    tone: 'border-orange-300 bg-orange-50 text-orange-800 dark:border-orange-700 dark:bg-orange-900/30 dark:text-orange-200',
  },
  high: {
    icon: '💡',
    title: 'Hold on a second...',
    message: (score) => `Your idea is ${score}% similar to an existing idea. Great minds think alike!`,
    recommendation: 'We recommend proposing a collaboration to combine your strengths!',
    closing: 'We recommend proposing a collaboration to combine your strengths!',
    tone: 'border-yellow-300 bg-yellow-50 text-yellow-800 dark:border-yellow-700 dark:bg-yellow-900/30 dark:text-yellow-200',
  },
};

/** The texts of a level; a level the analyst invents is shown like "high". */
export function similarityTexts(level: string): SimilarityTexts {
  return level === 'extreme' || level === 'very-high' ? SIMILARITY_TEXTS[level] : SIMILARITY_TEXTS.high;
}
