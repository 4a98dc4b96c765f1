import { describe, expect, it } from 'vitest';
import { IdeaProgressStage } from '../../core/vocabulary';
import { getBuildingPhase, getIdeaProgress, progressBarWidth, type BuildingPhase } from './cityProgress';

describe('getBuildingPhase', () => {
  // Each stage percentage is the last progress of its phase; one more is the next phase.
  const cases: [number, BuildingPhase][] = [
    [0, 'idea'],
    [1, 'idea'],
    [2, 'team'],
    [5, 'team'],
    [6, 'research'],
    [15, 'research'],
    [16, 'prototype'],
    [25, 'prototype'],
    [26, 'mvp'],
    [35, 'mvp'],
    [36, 'testing'],
    [50, 'testing'],
    [51, 'launch'],
    [65, 'launch'],
    [66, 'users'],
    [75, 'users'],
    [76, 'monetization'],
    [100, 'monetization'],
  ];
  it.each(cases)('progress %i draws %s', (progress, phase) => {
    expect(getBuildingPhase(progress)).toBe(phase);
  });
});

describe('getIdeaProgress', () => {
  it.each([
    ['a stored percentage wins', 42, IdeaProgressStage.TeamBuilding, 42],
    ['zero falls back to the stage', 0, IdeaProgressStage.TeamBuilding, 5],
    ['zero with the last stage', 0, IdeaProgressStage.Monetization, 100],
    ['zero with an unknown stage', 0, 'Somewhere else', 0],
  ])('%s', (_name, progressPercentage, progressStage, expected) => {
    expect(getIdeaProgress({ progressPercentage, progressStage: progressStage as IdeaProgressStage })).toBe(expected);
  });

  it('an idea at zero in team building shows the team building at 5 %', () => {
    const progress = getIdeaProgress({ progressPercentage: 0, progressStage: IdeaProgressStage.TeamBuilding });
    expect(getBuildingPhase(progress)).toBe('team');
  });
});

describe('progressBarWidth', () => {
  it.each([
    [0, 6],
    [2, 6],
    [6, 6],
    [40, 40],
    [100, 100],
  ])('progress %i fills %i %%', (progress, width) => {
    expect(progressBarWidth(progress)).toBe(width);
  });
});
