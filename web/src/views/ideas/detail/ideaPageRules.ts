/** The idea page's arithmetic: score box, monetization lock, team bubble, leave wait and votes. */
import type { Idea, ResearchLabVisibility } from '../../../core/types/idea';
import { IdeaProgressStage, IdeaProgressStage_VALUES } from '../../../core/vocabulary';

export type ScoreBox = { kind: 'early' } | { kind: 'score'; totalScore: number | string };

/** Young ideas show "Early Stage" instead of a score; none at all without a report. */
export function scoreBoxFor(idea: Pick<Idea, 'progressStage' | 'aiReport'>): ScoreBox | null {
  const report = idea.aiReport;
  // An empty record is what a publish without an analysis may leave behind: no report yet.
  if (report === null || report === undefined || typeof report !== 'object' || Object.keys(report).length === 0) return null;
  if (idea.progressStage === IdeaProgressStage.IdeaCollection || idea.progressStage === IdeaProgressStage.TeamBuilding) {
    return { kind: 'early' };
  }
  return { kind: 'score', totalScore: report.totalScore ?? 0 };
}

/** The Monetization Hub opens from the MVP stage on, in the stages' order. */
export function isMonetizationUnlocked(stage: string): boolean {
  const index = IdeaProgressStage_VALUES.indexOf(stage as IdeaProgressStage);
  return index >= IdeaProgressStage_VALUES.indexOf(IdeaProgressStage.MVP);
}

export const SHOWN_TEAM_AVATARS = 4;

/** The first four members shown as avatars, and how many more the "+N" bubble counts. */
export function teamAvatars<T>(members: readonly T[]): { shown: T[]; more: number } {
  return { shown: members.slice(0, SHOWN_TEAM_AVATARS), more: Math.max(0, members.length - SHOWN_TEAM_AVATARS) };
}

export const LEAVE_RETRY_MS = 24 * 60 * 60 * 1000;
const HOUR_MS = 60 * 60 * 1000;

/** Whole hours (rounded up) before another leave attempt is allowed, or 0 when it is allowed now. */
export function leaveWaitHours(lastAttemptAt: number | null, now: number): number {
  if (lastAttemptAt === null) return 0;
  const remaining = lastAttemptAt + LEAVE_RETRY_MS - now;
  return remaining > 0 ? Math.ceil(remaining / HOUR_MS) : 0;
}

export type VoteKind = 'like' | 'dislike';

export interface VoteLists {
  likes: string[];
  dislikes: string[];
}

/** The lists after a vote: a second vote of the same kind takes it back, the other kind is dropped. */
export function applyVote(lists: VoteLists, uid: string, kind: VoteKind): VoteLists {
  const [same, other] = kind === 'like' ? [lists.likes, lists.dislikes] : [lists.dislikes, lists.likes];
  const nextSame = same.includes(uid) ? same.filter((id) => id !== uid) : [...same, uid];
  const nextOther = same.includes(uid) ? other : other.filter((id) => id !== uid);
  return kind === 'like' ? { likes: nextSame, dislikes: nextOther } : { likes: nextOther, dislikes: nextSame };
}

/** Whether any research-lab tab is open to signed-in outsiders. */
export function anyResearchTabVisible(visibility: ResearchLabVisibility | undefined): boolean {
  if (visibility === undefined) return false;
  return visibility.analysis || visibility.executionPreparation || visibility.resourceLibrary;
}

/** The fields an edit saves, with `visibility` following `isConfidential` when that changed. */
export function withMatchingVisibility<T extends { isConfidential?: boolean; visibility?: Idea['visibility'] }>(fields: T): T {
  if (fields.isConfidential === undefined) return fields;
  return { ...fields, visibility: fields.isConfidential ? 'private' : 'public' };
}
