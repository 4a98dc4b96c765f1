/** The edit dialog's working copy and how its switches depend on each other. */
import type { Idea } from '../../../core/types/idea';

export type EditableIdea = Pick<
  Idea,
  'title' | 'coverImageUrl' | 'overview' | 'deliverables' | 'skillsRequired' | 'buildingType' | 'joinability' | 'isConfidential'
>;

/** What "Save Changes" hands on; a removed cover image is sent as null so the stored one is cleared. */
export type IdeaEdits = Omit<EditableIdea, 'coverImageUrl'> & { coverImageUrl: string | null };

/** A fresh working copy; a confidential idea is always invite-only. */
export function workingCopyOf(idea: EditableIdea): EditableIdea {
  return withConfidentiality({
    title: idea.title,
    coverImageUrl: idea.coverImageUrl,
    overview: idea.overview,
    deliverables: idea.deliverables,
    skillsRequired: [...(idea.skillsRequired ?? [])],
    buildingType: idea.buildingType,
    joinability: idea.joinability,
    isConfidential: idea.isConfidential,
  });
}

/** Becoming confidential switches joinability to "invite-only"; leaving it keeps what is chosen. */
export function withConfidentiality(copy: EditableIdea): EditableIdea {
  return copy.isConfidential === true ? { ...copy, joinability: 'invite-only' } : copy;
}

export function editsOf(copy: EditableIdea): IdeaEdits {
  return { ...copy, coverImageUrl: copy.coverImageUrl === undefined || copy.coverImageUrl === '' ? null : copy.coverImageUrl };
}
