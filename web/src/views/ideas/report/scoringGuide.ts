/** The fixed content of the "How We Score Ideas" guide and the stage rules of the report display. */
import { IdeaProgressStage, IdeaProgressStage_VALUES } from '../../../core/vocabulary';

export const SCORE_BANDS = ['0-2', '3-4', '5-6', '7-8', '9-10'] as const;

export interface ScoringCriterion {
  name: string;
  question: string;
  /** One text per entry of SCORE_BANDS. */
  bands: readonly [string, string, string, string, string];
  note?: string;
}

export const FAIRNESS_PRINCIPLES: readonly string[] = [
  'We focus on potential, not perfection',
  'We reward creativity and effort, even if ideas need work',
  "We account for idea stage - early ideas aren't expected to be execution-ready",
  'We consider domain context - different domains have different success metrics',
  "We don't penalize niche ideas - they can have high value in their niche",
  'We provide constructive feedback, not just scores',
];

/** A stored stage value, or undefined for a missing value or one outside the nine stages. */
export function knownStage(stage: string | undefined): IdeaProgressStage | undefined {
  return IdeaProgressStage_VALUES.find((value) => value === stage);
}

/** Early-stage ideas get the notice at the top: no stage, the first stage or team building. */
export function showsEarlyStageNotice(stage: string | undefined): boolean {
  return (
    stage === undefined ||
    stage === '' ||
    stage === IdeaProgressStage.IdeaCollection ||
    stage === IdeaProgressStage.TeamBuilding
  );
}

export function executionReadinessNote(stage: IdeaProgressStage | undefined): string {
  if (stage === IdeaProgressStage.IdeaCollection) {
    return "For early-stage ideas, 4-6 is acceptable. We don't penalize ideas still in formation.";
  }
  if (stage === IdeaProgressStage.TeamBuilding) return 'For this stage, 5-7 is reasonable. Planning is still in progress.';
  return 'Score reflects actual readiness for execution.';
}

export function scoringCriteria(stage: IdeaProgressStage | undefined): readonly ScoringCriterion[] {
  return [
    {
      name: 'Originality/Innovation',
      question: 'How unique and creative is the idea?',
      bands: [
        'Completely generic, no unique elements',
        'Common idea with minor variations',
        'Some unique aspects or creative angle',
        'Creative combination, innovative approach',
        'Highly original, groundbreaking concept',
      ],
    },
    {
      name: 'Feasibility',
      question: 'How achievable is this idea with available resources?',
      bands: [
        'Technically impossible or unrealistic',
        'Very difficult, major barriers',
        'Challenging but achievable',
        'Feasible with proper planning',
        'Highly feasible, clear path forward',
      ],
    },
    {
      name: 'Market Potential',
      question: 'What is the size and demand of the target market?',
      bands: [
        'No clear market or demand',
        'Small or uncertain market',
        'Moderate market with competition',
        'Good market opportunity',
        'Large, growing market',
      ],
      note: 'Niche markets can score 6-8 if they have a clear, dedicated audience.',
    },
    {
      name: 'Scalability',
      question: 'How well can this idea grow and expand?',
      bands: [
        'Cannot scale beyond initial scope',
        'Limited scalability',
        'Moderate scalability potential',
        'Good scalability',
        'Highly scalable, global potential',
      ],
      note: 'Some domains (Music, Art, Local Services) have different scaling models - 5-6 is acceptable.',
    },
    {
      name: 'Profitability/Impact',
      question: 'What is the revenue potential or social impact?',
      bands: [
        'No clear monetization or impact path',
        'Limited revenue/impact potential',
        'Moderate potential',
        'Good potential, clear strategy',
        'High potential, strong model',
      ],
      note: 'Social impact ideas can score 7-10 even if profit is secondary.',
    },
    {
      name: 'Execution Readiness',
      question: 'How ready is this idea to be executed?',
      bands: [
        'No plan, no resources, no clarity',
        'Vague plan, unclear resources',
        'Basic plan, some resources identified',
        'Clear plan, resources identified',
        'Detailed plan, all resources ready',
      ],
      note: executionReadinessNote(stage),
    },
  ];
}
