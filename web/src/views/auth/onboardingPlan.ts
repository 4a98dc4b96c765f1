import type { Idea } from '../../core/types/idea';

/** One of the new member's tasks on the idea's board. */
export interface MemberTask {
  id: string;
  description?: string;
}

const WELCOME_PHRASES = ['welcome to the team', 'introduce yourself'];

/** The Idea Contributor and every other executor of the idea, each once. */
export function crewIds(idea: Partial<Pick<Idea, 'icUserId' | 'executorIds'>>, userId: string): string[] {
  const ids = [idea.icUserId, ...(idea.executorIds ?? []).filter((id) => id !== userId)];
  return [...new Set(ids.filter((id): id is string => id !== undefined && id !== ''))];
}

/** The welcome task when there is one, else the member's first task, else none. */
export function firstObjective(tasks: readonly MemberTask[]): MemberTask | null {
  const welcome = tasks.find((task) => {
    const text = (task.description ?? '').toLowerCase();
    return WELCOME_PHRASES.some((phrase) => text.includes(phrase));
  });
  return welcome ?? tasks[0] ?? null;
}

export const ONBOARDING_STEPS = ['Mission Brief', 'Meet the Crew', 'First Objective', 'Final Check'] as const;

/** How long the content takes to fade out before the next step fades in. */
export const STEP_FADE_MS = 300;
/** The pause after "Enter the Workshop" before the idea page opens. */
export const ENTER_DELAY_MS = 500;
