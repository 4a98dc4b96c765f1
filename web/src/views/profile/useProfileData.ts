import { useEffect, useState } from 'react';
import { reportError } from '../../core/errorReporting';
import { findIdeasByExecutorId, findIdeasByIcId } from '../../core/services/ideaReads';
import { getUser } from '../../core/services/userProfiles';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { IdeaVisibility } from '../../core/vocabulary.generated';

export type ProfileData =
  | { state: 'loading' }
  | { state: 'not-found' }
  | { state: 'failed' }
  | { state: 'ready'; profile: UserProfile; createdIdeas: Idea[]; joinedIdeas: Idea[] };

const isPublic = (idea: Idea) => idea.visibility === IdeaVisibility.Public;

async function ideasOf(userId: string, own: boolean): Promise<{ createdIdeas: Idea[]; joinedIdeas: Idea[] }> {
  try {
    const [created, joined] = await Promise.all([findIdeasByIcId(userId, !own), findIdeasByExecutorId(userId, !own)]);
    // Others only see public ideas; one's own private and draft ideas are listed too.
    return own
      ? { createdIdeas: created, joinedIdeas: joined }
      : { createdIdeas: created.filter(isPublic), joinedIdeas: joined.filter(isPublic) };
  } catch (error) {
    reportError(error, { component: 'ProfilePage', function: 'fetchIdeas', context: { userId } });
    return { createdIdeas: [], joinedIdeas: [] };
  }
}

/**
 * The profile shown and the ideas it created and joined. `setProfile` lets the page keep the
 * record in step after saving.
 */
export function useProfileData(userId: string | undefined, own: boolean) {
  const [data, setData] = useState<ProfileData>({ state: 'loading' });

  useEffect(() => {
    if (userId === undefined) return;
    let active = true;
    setData({ state: 'loading' });
    void (async () => {
      try {
        // The ideas are read alongside the profile: one round trip instead of two.
        const [profile, ideas] = await Promise.all([getUser(userId), ideasOf(userId, own)]);
        if (!active) return;
        if (profile === null) {
          setData({ state: 'not-found' });
          return;
        }
        setData({ state: 'ready', profile, ...ideas });
      } catch (error) {
        reportError(error, { component: 'ProfilePage', function: 'fetchProfile', context: { userId } });
        if (active) setData({ state: 'failed' });
      }
    })();
    return () => {
      active = false;
    };
  }, [userId, own]);

  const setProfile = (profile: UserProfile) =>
    setData((current) => (current.state === 'ready' ? { ...current, profile } : current));

  return { data, setProfile };
}
