import { useEffect, useState } from 'react';
import { reportError } from '../../core/errorReporting';
import { getIdea } from '../../core/services/ideaReads';
import { getUsersByIds } from '../../core/services/userProfiles';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { findMemberTasks } from './memberTasks';
import { crewIds, firstObjective, type MemberTask } from './onboardingPlan';

export type OnboardingData =
  | { state: 'loading' }
  /** The idea is missing or could not be read: the view leaves for the dashboard. */
  | { state: 'gone' }
  | {
      state: 'ready';
      idea: Idea;
      /** The Idea Contributor's profile; null when it cannot be found. */
      guide: UserProfile | null;
      /** Everyone else on the team, the new member left out. */
      crew: UserProfile[];
      task: MemberTask | null;
    };

/** The idea, its guide, the crew and the new member's first task, read once per idea and member. */
export function useOnboardingData(ideaId: string | undefined, userId: string | undefined): OnboardingData {
  const [data, setData] = useState<OnboardingData>({ state: 'loading' });

  useEffect(() => {
    if (ideaId === undefined || userId === undefined) return;
    let active = true;
    setData({ state: 'loading' });
    void (async () => {
      try {
        const [idea, tasks] = await Promise.all([getIdea(ideaId), findMemberTasks(ideaId, userId)]);
        if (idea === null) {
          if (active) setData({ state: 'gone' });
          return;
        }
        const profiles = await getUsersByIds(crewIds(idea, userId));
        if (!active) return;
        setData({
          state: 'ready',
          idea,
          guide: profiles.find((profile) => profile.id === idea.icUserId) ?? null,
          crew: profiles.filter((profile) => profile.id !== userId),
          task: firstObjective(tasks),
        });
      } catch (error) {
        reportError(error, { component: 'NewMemberOnboardingPage', function: 'fetchData', context: { ideaId } });
        if (active) setData({ state: 'gone' });
      }
    })();
    return () => {
      active = false;
    };
  }, [ideaId, userId]);

  return data;
}
