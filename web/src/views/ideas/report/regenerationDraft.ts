/** The working copy the regeneration dialog edits: a few core idea fields, never the attachments. */
import type { Idea } from '../../../core/types/idea';

export type RegenerationDraft = Pick<
  Idea,
  | 'title'
  | 'overview'
  | 'progressStage'
  | 'deliverables'
  | 'resourcesNeeded'
  | 'keyGoals'
  | 'skillsRequired'
  | 'commitmentRequired'
  | 'deadline'
  | 'contributorInvolvement'
  | 'isConfidential'
  | 'joinability'
  | 'phoneNumber'
>;

/** What the dialog hands its caller: the edited working copy and the Idea Contributor's e-mail. */
export type RegenerationRequest = RegenerationDraft & { email: string | undefined };

export type RegenerationSource = Pick<Idea, keyof RegenerationDraft>;

export function regenerationDraftOf(idea: RegenerationSource): RegenerationDraft {
  return {
    title: idea.title,
    overview: idea.overview,
    progressStage: idea.progressStage,
    deliverables: idea.deliverables,
    resourcesNeeded: idea.resourcesNeeded,
    keyGoals: idea.keyGoals,
    // A copy, so ticking domains never touches the idea's own list.
    skillsRequired: idea.skillsRequired === undefined ? undefined : [...idea.skillsRequired],
    commitmentRequired: idea.commitmentRequired,
    deadline: idea.deadline,
    contributorInvolvement: idea.contributorInvolvement,
    isConfidential: idea.isConfidential,
    joinability: idea.joinability,
    phoneNumber: idea.phoneNumber,
  };
}

/** Ticking appends the value at the end; unticking removes it. */
export function toggleValue<T>(list: readonly T[] | undefined, value: T, ticked: boolean): T[] {
  const current = list ?? [];
  if (ticked) return current.includes(value) ? [...current] : [...current, value];
  return current.filter((entry) => entry !== value);
}
