/** How far an idea has come, as the city draws it. */
import type { Idea } from '../../core/types/idea';
import { getProgressPercentage, IdeaProgressStage, IdeaProgressStage_VALUES } from '../../core/vocabulary';

export type BuildingPhase =
  | 'idea'
  | 'team'
  | 'research'
  | 'prototype'
  | 'mvp'
  | 'testing'
  | 'launch'
  | 'users'
  | 'monetization';

/** One phase per stage, in stage order; each stage's percentage is the upper bound of its phase. */
const PHASE_OF_STAGE: Readonly<Record<IdeaProgressStage, BuildingPhase>> = {
  [IdeaProgressStage.IdeaCollection]: 'idea',
  [IdeaProgressStage.TeamBuilding]: 'team',
  [IdeaProgressStage.Research]: 'research',
  [IdeaProgressStage.Prototyping]: 'prototype',
  [IdeaProgressStage.MVP]: 'mvp',
  [IdeaProgressStage.Testing]: 'testing',
  [IdeaProgressStage.Launching]: 'launch',
  [IdeaProgressStage.FirstUsers]: 'users',
  [IdeaProgressStage.Monetization]: 'monetization',
};

const PHASE_BOUNDS: readonly { upTo: number; phase: BuildingPhase }[] = IdeaProgressStage_VALUES.map((stage) => ({
  upTo: getProgressPercentage(stage),
  phase: PHASE_OF_STAGE[stage],
}));

export type IdeaProgressFields = Pick<Idea, 'progressPercentage' | 'progressStage'>;

/** The stored percentage when set and non-zero, else the percentage of the idea's stage. */
export function getIdeaProgress(idea: IdeaProgressFields): number {
  if (idea.progressPercentage) return idea.progressPercentage;
  return getProgressPercentage(idea.progressStage);
}

/** The building drawn for a progress: the first phase whose stage percentage is not below it. */
export function getBuildingPhase(progress: number): BuildingPhase {
  for (const { upTo, phase } of PHASE_BOUNDS.slice(0, -1)) {
    if (progress <= upTo) return phase;
  }
  return PHASE_BOUNDS[PHASE_BOUNDS.length - 1].phase;
}

/** The filled width of a building card's progress bar, in percent (never thinner than 6 %). */
export function progressBarWidth(progress: number): number {
  return Math.max(6, progress);
}
