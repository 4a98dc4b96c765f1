import type { UserProfile } from '../../core/types/user';

type Person = Pick<UserProfile, 'role' | 'executorType'>;

/** The role line of a person card: "Idea Creator", "<type> Executor" or "Executor". */
export function personCardRole(person: Person): string {
  if (person.role === 'ic') return 'Idea Creator';
  return person.executorType ? `${person.executorType} Executor` : 'Executor';
}

/** The role column of a person row: "Idea Creator", the executor type, or "Executor". */
export function personRowRole(person: Person): string {
  if (person.role === 'ic') return 'Idea Creator';
  return person.executorType || 'Executor';
}

/** Only an Idea Contributor invites, and only executors. */
export function canInvite(viewer: Pick<UserProfile, 'role'> | null, person: Pick<UserProfile, 'role'>): boolean {
  return viewer?.role === 'ic' && person.role === 'executor';
}
