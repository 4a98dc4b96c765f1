/**
 * Who may do what in the vision studio, and the working copy of the plan it edits: the stored
 * plan with defaults for the parts it lacks (a new plan's mind map starts from the idea's title).
 */
import type { ICPlan, Idea, MindMapNode } from '../../../core/types/idea';
import { emptyTree } from './mindMapTree';

export interface StudioRoles {
  /** The Idea Contributor or a strategist: may edit and save the plan. */
  planEditor: boolean;
  mayView: boolean;
  locked: boolean;
}

export function studioRoles(idea: Pick<Idea, 'icUserId' | 'strategistIds' | 'executorIds' | 'visionStudioVisibleToExecutors'>, viewerId: string): StudioRoles {
  const planEditor = viewerId !== '' && (idea.icUserId === viewerId || (idea.strategistIds ?? []).includes(viewerId));
  const mayView = planEditor || (idea.visionStudioVisibleToExecutors === true && (idea.executorIds ?? []).includes(viewerId));
  return { planEditor, mayView, locked: !planEditor };
}

export interface WorkingPlan extends Omit<ICPlan, 'status' | 'notes' | 'mindMapData' | 'keyQuestions'> {
  status?: ICPlan['status'];
  notes: unknown;
  mindMapData: MindMapNode;
  keyQuestions: Record<string, string>;
}

export function workingCopy(idea: Pick<Idea, 'title' | 'icPlan'>): WorkingPlan {
  const stored = idea.icPlan;
  const root = emptyTree(idea.title.trim() === '' ? 'Central Idea' : idea.title);
  return {
    ...stored,
    phases: stored?.phases ?? [],
    approvals: stored?.approvals ?? [],
    rejections: stored?.rejections ?? [],
    notes: stored?.notes ?? [],
    mindMapData: stored?.mindMapData ?? root,
    keyQuestions: stored?.keyQuestions ?? {},
  };
}
