import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';

export type IdeaCardAction = 'none' | 'unarchive' | 'requested' | 'complete-profile' | 'full' | 'enter' | 'knock';

export const DEFAULT_MAX_TEAM_SIZE = 25;

export interface IdeaCardActionInput {
  idea: Pick<Idea, 'status' | 'icUserId' | 'joinability' | 'executorIds' | 'maxTeamSize' | 'requestedExecutorIds'> & { id: string };
  viewer: Pick<UserProfile, 'id' | 'hasCompletedExecutorOnboarding'> | null;
  hasUnarchive: boolean;
  showActionButton: boolean;
  hasRequested: boolean;
  hasJoined: boolean;
  isGuest: boolean;
}

/** What the card's action area shows: the first rule that applies wins. */
export function ideaCardAction({ idea, viewer, hasUnarchive, showActionButton, hasRequested, hasJoined, isGuest }: IdeaCardActionInput): IdeaCardAction {
  if (idea.status === 'archived' && hasUnarchive) return 'unarchive';
  if (!showActionButton || isGuest || viewer === null) return 'none';
  const executorIds = idea.executorIds ?? [];
  if (hasJoined || executorIds.includes(viewer.id) || idea.icUserId === viewer.id) return 'none';
  if (hasRequested || (idea.requestedExecutorIds ?? []).includes(viewer.id)) return 'requested';
  if (!viewer.hasCompletedExecutorOnboarding) return 'complete-profile';
  if (idea.joinability === 'open') {
    return executorIds.length >= (idea.maxTeamSize ?? DEFAULT_MAX_TEAM_SIZE) ? 'full' : 'enter';
  }
  return 'knock';
}
