/**
 * The workshop's own handlers besides the task ones: the vote on the proposed plan (single-flight
 * with a hold after each vote, so a double click casts one vote), tasks generated from a roadmap
 * step, and saving the edited roadmap. Each reports a failure as "TeamWorkshopPage" and ends in
 * one toast.
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { updateExecutionRoadmap, voteOnPlan } from '../../../core/services/firestoreService';
import { generateTasksFromRoadmapStep } from '../../../core/services/geminiService';
import { createTask } from '../../../core/services/taskService';
import type { ToastType } from '../../../core/toast/ToastContext';
import type { RoadmapStep } from '../../../core/types/aiReport';
import type { Idea } from '../../../core/types/idea';
import { structuredReport } from './workshopRules';

/** How long votes stay blocked after a vote finished. */
export const VOTE_HOLD_MS = 500;

const COMPONENT = 'TeamWorkshopPage';

export interface WorkshopActions {
  handleVoteOnPlan: (vote: 'approve' | 'reject') => Promise<void>;
  handleGenerateTasks: (step: RoadmapStep, index: number) => Promise<void>;
  handleUpdateRoadmap: (roadmap: RoadmapStep[]) => Promise<void>;
  /** The roadmap step whose tasks are being generated, or null. */
  generatingIndex: number | null;
}

export function useWorkshopActions(idea: Idea | null, viewerId: string | null, addToast: (message: string, type: ToastType) => void): WorkshopActions {
  const [generatingIndex, setGeneratingIndex] = useState<number | null>(null);
  // A ref, not state: two clicks in the same frame must both see the guard.
  const voting = useRef(false);
  const holdTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (holdTimer.current !== null) clearTimeout(holdTimer.current);
    },
    [],
  );

  const ideaId = idea?.id ?? null;
  const report = structuredReport(idea?.aiReport);

  const handleVoteOnPlan = useCallback(
    async (vote: 'approve' | 'reject') => {
      if (ideaId === null || viewerId === null || voting.current) return;
      voting.current = true;
      try {
        await voteOnPlan(ideaId, viewerId, vote);
        addToast(`Plan ${vote === 'approve' ? 'approved' : 'rejected'}!`, 'success');
      } catch (error) {
        reportError(error, { component: COMPONENT, function: 'handleVoteOnPlan', context: { ideaId, vote } });
        addToast('Failed to vote on plan.', 'error');
      } finally {
        holdTimer.current = setTimeout(() => {
          voting.current = false;
          holdTimer.current = null;
        }, VOTE_HOLD_MS);
      }
    },
    [ideaId, viewerId, addToast],
  );

  const handleGenerateTasks = useCallback(
    async (step: RoadmapStep, index: number) => {
      if (ideaId === null || report === null) return;
      setGeneratingIndex(index);
      try {
        const descriptions = await generateTasksFromRoadmapStep(step);
        // One after another: a failure part way keeps the tasks made before it.
        for (const description of descriptions) {
          await createTask({ ideaId, description, status: 'todo', assigneeIds: [], priority: 'Medium' });
        }
        addToast(`Created ${descriptions.length} tasks successfully!`, 'success');
      } catch (error) {
        reportError(error, { component: COMPONENT, function: 'handleGenerateTasks', context: { ideaId, stepIndex: index } });
        addToast('Failed to generate tasks.', 'error');
      } finally {
        setGeneratingIndex(null);
      }
    },
    [ideaId, report, addToast],
  );

  const handleUpdateRoadmap = useCallback(
    async (roadmap: RoadmapStep[]) => {
      if (ideaId === null) return;
      try {
        await updateExecutionRoadmap(ideaId, roadmap);
        addToast('Roadmap updated!', 'success');
      } catch (error) {
        reportError(error, { component: COMPONENT, function: 'handleUpdateRoadmap', context: { ideaId } });
        addToast('Failed to update roadmap.', 'error');
      }
    },
    [ideaId, addToast],
  );

  return { handleVoteOnPlan, handleGenerateTasks, handleUpdateRoadmap, generatingIndex };
}
