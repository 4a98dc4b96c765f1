/**
 * The vision studio room ("/idea/:ideaId/vision-studio"): the Idea Contributor and strategists
 * shape the idea's plan here and save it as a draft or propose it for the team's vote; executors
 * look on, locked, when the Idea Contributor lets them.
 */
import { useCallback } from 'react';
import { Link } from 'react-router-dom';
import { reportError } from '../../core/errorReporting';
import { saveIcPlan } from '../../core/services/firestoreService';
import { StoreError } from '../../core/store/StoreError';
import { useToast } from '../../core/toast/ToastContext';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { AnalyticsEventType } from '../../core/vocabulary.generated';
import { AvatarGuide } from '../shared/guide/AvatarGuide';
import { IdeaRoom, type RoomState } from '../workspace/room/IdeaRoom';
import { studioRoles, type WorkingPlan } from './vision/visionRules';
import { VisionStudio } from './vision/VisionStudio';

const mayView = (idea: Idea, viewer: UserProfile) => studioRoles(idea, viewer.id).mayView;

function StudioRoom({ idea, viewer }: RoomState) {
  const { addToast } = useToast();
  const roles = studioRoles(idea, viewer.id);

  const handleSavePlan = useCallback(
    async (plan: WorkingPlan, propose: boolean): Promise<number> => {
      try {
        return await saveIcPlan(idea.id, plan, propose, idea.title, idea.executorIds ?? [], viewer.id);
      } catch (error) {
        reportError(error, { component: 'VisionStudioPage', function: 'handleSavePlan', context: { ideaId: idea.id, propose } });
        // A save refused because another editor saved first carries its own explanation.
        const stale = error instanceof StoreError && error.code === 'failed-precondition';
        addToast(stale ? error.message : 'Failed to save plan changes.', 'error');
        throw error;
      }
    },
    [idea.id, idea.title, idea.executorIds, viewer.id, addToast],
  );

  return (
    <div className="mx-auto max-w-6xl space-y-6 px-4 py-6">
      <Link to={`/idea/${idea.id}`} className="inline-block rounded-lg px-2 py-1 text-sm font-semibold text-cyan-700 hover:bg-cyan-50 dark:text-cyan-300 dark:hover:bg-slate-800">
        ← Back to Idea Details
      </Link>
      <header>
        <h1 className="text-3xl font-bold text-slate-900 dark:text-white">Vision Studio</h1>
        <p className="mt-1 text-slate-600 dark:text-slate-300">{"Shape and refine your idea's direction. Define the vision, strategy, and long-term plan."}</p>
      </header>
      <section className="rounded-2xl bg-white p-4 shadow sm:p-6 dark:bg-slate-800">
        <VisionStudio idea={idea} viewerId={viewer.id} isLocked={roles.locked} onSavePlan={handleSavePlan} addToast={addToast} />
      </section>
      <AvatarGuide roomType="vision-studio" ideaId={idea.id} userId={viewer.id} />
    </div>
  );
}

export default function VisionStudioPage() {
  return (
    <IdeaRoom
      roomName="Vision Studio"
      usageEvent={AnalyticsEventType.VisionStudioAccessed}
      mayEnter={mayView}
      signInText="Please log in to access the Vision Studio."
      deniedText="You do not have permission to view the Vision Studio for this idea."
    >
      {(room) => <StudioRoom {...room} />}
    </IdeaRoom>
  );
}
