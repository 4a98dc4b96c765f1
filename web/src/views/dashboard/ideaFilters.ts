import type { Idea, StoredTime } from '../../core/types/idea';
import type { Task } from '../../core/types/task';
import type { UserProfile } from '../../core/types/user';
import { computeSkillMatch } from './skillMatch';

export type ScoreFilter = 'all' | 'high' | 'medium' | 'low';

export interface IdeaFilters {
  searchTerm: string;
  stage: string;
  domain: string;
  score: ScoreFilter;
  joinability: string;
}

export const INITIAL_IDEA_FILTERS: IdeaFilters = { searchTerm: '', stage: 'all', domain: 'all', score: 'all', joinability: 'all' };

const contains = (text: string | undefined, needle: string) => (text ?? '').toLowerCase().includes(needle);

/** Case-free match on title, overview, deliverables or any required skill; an empty search matches all. */
export function matchesIdeaSearch(idea: Partial<Idea>, searchTerm: string): boolean {
  const needle = searchTerm.trim().toLowerCase();
  if (needle === '') return true;
  return (
    contains(idea.title, needle) ||
    contains(idea.overview, needle) ||
    contains(idea.deliverables, needle) ||
    (idea.skillsRequired ?? []).some((skill) => contains(skill, needle))
  );
}

/** "high" is 40 and above, "medium" 20 to 39, "low" below 20; an idea without a score counts as 0. */
export function matchesScore(idea: Partial<Idea>, score: ScoreFilter): boolean {
  const total = idea.aiReport?.totalScore ?? 0;
  switch (score) {
    case 'high':
      return total >= 40;
    case 'medium':
      return total >= 20 && total < 40;
    case 'low':
      return total < 20;
    default:
      return true;
  }
}

/** Seconds of a stored time; 0 when missing or unreadable. */
export function storedSeconds(time: StoredTime | undefined): number {
  if (time === undefined || time === null) return 0;
  if (typeof time === 'string') {
    const ms = Date.parse(time);
    return Number.isNaN(ms) ? 0 : ms / 1000;
  }
  return typeof time.seconds === 'number' ? time.seconds : 0;
}

/** The lists in one, each id once (first occurrence kept), newest `createdAt` first. */
export function mergeIdeaLists(...lists: readonly Idea[][]): Idea[] {
  const byId = new Map<string, Idea>();
  for (const list of lists) for (const idea of list) if (!byId.has(idea.id)) byId.set(idea.id, idea);
  return [...byId.values()].sort((a, b) => storedSeconds(b.createdAt) - storedSeconds(a.createdAt));
}

/** Active public ideas (no visibility: not confidential) that match the user above 20, best first. */
export function recommendedIdeas(ideas: readonly Idea[], user: UserProfile, searchTerm: string): { idea: Idea; match: number }[] {
  return ideas
    .filter((idea) => idea.status === 'active')
    .filter((idea) => (idea.visibility === undefined ? !idea.isConfidential : idea.visibility === 'public'))
    .map((idea) => ({ idea, match: computeSkillMatch(user, idea) }))
    .filter(({ idea, match }) => match > 20 && matchesIdeaSearch(idea, searchTerm))
    .sort((a, b) => b.match - a.match);
}

export interface TaskCounts {
  open: number;
  help: number;
}

/** Per idea: tasks not done, and tasks asking for help. */
export function countTasksByIdea(tasks: readonly Task[]): Map<string, TaskCounts> {
  const counts = new Map<string, TaskCounts>();
  for (const task of tasks) {
    const entry = counts.get(task.ideaId) ?? { open: 0, help: 0 };
    if (task.status !== 'done') entry.open += 1;
    if (task.needsHelp) entry.help += 1;
    counts.set(task.ideaId, entry);
  }
  return counts;
}

/** Case-free match on display name, username, e-mail, bio or any domain. */
export function matchesPeopleSearch(person: UserProfile, searchTerm: string): boolean {
  const needle = searchTerm.trim().toLowerCase();
  if (needle === '') return true;
  return (
    contains(person.displayName, needle) ||
    contains(person.username, needle) ||
    contains(person.email, needle) ||
    contains(person.bio, needle) ||
    (person.domains ?? []).some((domain) => contains(domain, needle))
  );
}
