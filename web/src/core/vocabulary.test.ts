import { describe, expect, it } from 'vitest';
import { getProgressPercentage, getStageColorClasses, IdeaProgressStage, TaskPriority, TaskStatus } from './vocabulary';

describe('vocabulary', () => {
  it.each([
    [IdeaProgressStage.IdeaCollection, 1, 'bg-purple-100 text-purple-800'],
    [IdeaProgressStage.TeamBuilding, 5, 'bg-blue-100 text-blue-800'],
    [IdeaProgressStage.Prototyping, 25, 'bg-sky-100 text-sky-800'],
    [IdeaProgressStage.Testing, 50, 'bg-teal-100 text-teal-800'],
    [IdeaProgressStage.Monetization, 100, 'bg-yellow-100 text-yellow-800'],
    ['Almost there', 0, 'bg-gray-100 text-gray-800'],
  ])('stage %s has progress %i and badge %s', (stage, percentage, classes) => {
    expect(getProgressPercentage(stage)).toBe(percentage);
    expect(getStageColorClasses(stage)).toBe(classes);
  });

  it('compares by stored values', () => {
    expect(TaskStatus.Doing).toBe('doing');
    expect(TaskPriority.High).toBe('High');
  });
});
