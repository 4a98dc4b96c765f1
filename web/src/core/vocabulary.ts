/**
 * The shared vocabulary (generated from server/core/vocabulary/vocabulary.json into
 * vocabulary.generated.ts) and the two stage helpers the views use.
 */
import { IdeaProgressStage, STAGES, UNKNOWN_STAGE_HUE } from './vocabulary.generated';

export * from './vocabulary.generated';

/** The progress percentage of a stage; 0 for a value that is not one of the nine stages. */
export function getProgressPercentage(stage: IdeaProgressStage | string): number {
  return STAGES.find((info) => info.stage === stage)?.percentage ?? 0;
}

// Written out in full so the stylesheet build finds every class.
const BADGE_CLASSES: Record<string, string> = {
  purple: 'bg-purple-100 text-purple-800',
  blue: 'bg-blue-100 text-blue-800',
  indigo: 'bg-indigo-100 text-indigo-800',
  sky: 'bg-sky-100 text-sky-800',
  cyan: 'bg-cyan-100 text-cyan-800',
  teal: 'bg-teal-100 text-teal-800',
  green: 'bg-green-100 text-green-800',
  lime: 'bg-lime-100 text-lime-800',
  yellow: 'bg-yellow-100 text-yellow-800',
  gray: 'bg-gray-100 text-gray-800',
};

/** The badge colour of a stage: a light tint with text of the same hue; grey outside the list. */
export function getStageColorClasses(stage: IdeaProgressStage | string): string {
  const hue = STAGES.find((info) => info.stage === stage)?.hue ?? UNKNOWN_STAGE_HUE;
  return BADGE_CLASSES[hue] ?? BADGE_CLASSES[UNKNOWN_STAGE_HUE];
}

export { IdeaProgressStage };
