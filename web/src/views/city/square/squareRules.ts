/** The public square's arithmetic: the collaboration snapshot, the score block and votes in flight. */
import type { Idea } from '../../../core/types/idea';
import type { VoteLists } from '../../ideas/detail/ideaPageRules';

export const DEFAULT_TEAM_SIZE = 25;

export interface SnapshotRow {
  label: string;
  value: string;
  note: string;
}

type SnapshotIdea = Pick<Idea, 'joinability' | 'executorIds' | 'maxTeamSize' | 'contributorInvolvement' | 'skillsRequired' | 'deadline'>;

const JOINING: Record<string, { value: string; note: string }> = {
  open: { value: 'Open to join', note: 'Students can join immediately with the least friction.' },
  knock: { value: 'Request to join', note: 'Students can request access without needing direct outreach first.' },
};
const INVITE_ONLY = { value: 'Invite only', note: 'Team access is curated by the idea lead.' };

/**
 * A stored deadline as a local calendar date. A bare "YYYY-MM-DD" is that day where the viewer
 * is (Date would read it as UTC midnight, the previous day west of Greenwich); null when unreadable.
 */
export function deadlineDate(deadline: string | undefined): Date | null {
  if (deadline === undefined || deadline.trim() === '') return null;
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(deadline.trim());
  const date = day !== null ? new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3])) : new Date(deadline);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** The four rows of "Collaboration Snapshot"; `locale` is the viewer's (undefined: the browser's). */
export function snapshotRows(idea: SnapshotIdea, locale?: string): SnapshotRow[] {
  const joining = JOINING[idea.joinability ?? ''] ?? INVITE_ONLY;
  const executors = (idea.executorIds ?? []).length;
  const size = typeof idea.maxTeamSize === 'number' && Number.isFinite(idea.maxTeamSize) ? idea.maxTeamSize : DEFAULT_TEAM_SIZE;
  const spots = Math.max(0, size - executors);
  const skills = (idea.skillsRequired ?? []).slice(0, 2);
  const deadline = deadlineDate(idea.deadline);
  return [
    { label: 'Joining', ...joining },
    {
      label: 'Team',
      // The owner counts on both sides.
      value: `${executors + 1}/${size + 1}`,
      note: `${spots} executor spot${spots === 1 ? '' : 's'} left`,
    },
    {
      label: 'Team Need',
      value: idea.contributorInvolvement === true ? 'Actively growing the executor team' : 'Currently solo-led',
      note: skills.length > 0 ? skills.join(', ') : 'General team support',
    },
    {
      label: 'Deadline',
      value: deadline === null ? 'Flexible' : deadline.toLocaleDateString(locale, { month: 'short', day: 'numeric', year: 'numeric' }),
      note: deadline === null ? 'No fixed deadline yet' : 'Useful for hackathons and academic milestones',
    },
  ];
}

/** "AI Score" and "AI Summary", or null when the idea has no report (an empty record counts as none). */
export function squareReport(idea: Pick<Idea, 'aiReport' | 'overview'>): { totalScore: number | string; summary: string } | null {
  const report = idea.aiReport;
  if (report === null || report === undefined || typeof report !== 'object' || Object.keys(report).length === 0) return null;
  return { totalScore: report.totalScore ?? 0, summary: report.summary || idea.overview };
}

/** Whether the stored lists have caught up with the vote in flight: same sizes, every pending id present. */
export function voteCaughtUp(live: VoteLists, pending: VoteLists): boolean {
  return (
    live.likes.length === pending.likes.length &&
    live.dislikes.length === pending.dislikes.length &&
    pending.likes.every((id) => live.likes.includes(id)) &&
    pending.dislikes.every((id) => live.dislikes.includes(id))
  );
}

/**
 * What the page shows: the live idea with the vote in flight laid over it until the store agrees.
 * `keepPending` is false once the live lists have caught up (the caller then drops its pending vote).
 */
export function mergePendingVote(live: Idea | null, pending: VoteLists | null): { shown: Idea | null; keepPending: boolean } {
  if (live === null) return { shown: null, keepPending: pending !== null };
  if (pending === null) return { shown: live, keepPending: false };
  if (voteCaughtUp({ likes: live.likes ?? [], dislikes: live.dislikes ?? [] }, pending)) return { shown: live, keepPending: false };
  return { shown: { ...live, likes: pending.likes, dislikes: pending.dislikes }, keepPending: true };
}
