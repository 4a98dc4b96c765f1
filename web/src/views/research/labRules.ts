/**
 * Who sees what in the research lab, computed from the live idea and the viewer so that a change
 * of the team or of the Idea Contributor's visibility switches reaches the open page at once.
 */
import type { AIReport } from '../../core/types/aiReport';
import type { Idea } from '../../core/types/idea';
import type { UserProfile } from '../../core/types/user';
import { Timestamp } from '../../core/store/Timestamp';

export type LabTab = 'analysis' | 'execution-preparation' | 'resource-library';

export const LAB_TABS: readonly { id: LabTab; label: string }[] = [
  { id: 'analysis', label: 'Analysis' },
  { id: 'execution-preparation', label: 'Execution Preparation' },
  { id: 'resource-library', label: 'Resource Library' },
];

export type LabIdea = Pick<Idea, 'icUserId' | 'executorIds' | 'editorIds' | 'researchLabVisibility'>;
export type LabViewer = Pick<UserProfile, 'id' | 'isAdmin' | 'isAnonymous'>;

export interface LabAccess {
  onTeam: boolean;
  canEdit: boolean;
  isIc: boolean;
  outsider: boolean;
  shows: Record<LabTab, boolean>;
}

export function labAccess(idea: LabIdea, viewer: LabViewer): LabAccess {
  const isIc = idea.icUserId === viewer.id;
  const onTeam = isIc || (idea.executorIds ?? []).includes(viewer.id);
  const canEdit = isIc || (idea.editorIds ?? []).includes(viewer.id) || viewer.isAdmin === true;
  const outsider = !onTeam && viewer.isAnonymous !== true;
  // An idea without switches counts as fully open here; `mayEnterLab` still keeps outsiders out.
  const flags = idea.researchLabVisibility ?? { analysis: true, executionPreparation: true, resourceLibrary: true };
  const shows = (flag: boolean) => onTeam || (outsider && flag === true);
  return {
    onTeam,
    canEdit,
    isIc,
    outsider,
    shows: {
      analysis: shows(flags.analysis),
      'execution-preparation': shows(flags.executionPreparation),
      'resource-library': shows(flags.resourceLibrary),
    },
  };
}

/** The team, or an outsider for whom at least one switch of the stored visibility is on. */
export function mayEnterLab(idea: LabIdea, viewer: LabViewer): boolean {
  const access = labAccess(idea, viewer);
  if (access.onTeam) return true;
  const flags = idea.researchLabVisibility;
  if (!access.outsider || flags === undefined) return false;
  return flags.analysis === true || flags.executionPreparation === true || flags.resourceLibrary === true;
}

export function presentTabs(access: LabAccess): LabTab[] {
  return LAB_TABS.filter((tab) => access.shows[tab.id]).map((tab) => tab.id);
}

/** The active tab once the present ones are known: kept when present, else the first present one. */
export function effectiveTab(active: LabTab, present: readonly LabTab[]): LabTab {
  if (present.includes(active) || present.length === 0) return active;
  return present[0];
}

/** The report, when the idea's `aiReport` is an object. */
export function reportOf(idea: Pick<Idea, 'aiReport'>): AIReport | null {
  const report: unknown = idea.aiReport;
  return report !== null && typeof report === 'object' && !Array.isArray(report) ? (report as AIReport) : null;
}

/** Milliseconds of a creation time stored as a timestamp, a number of milliseconds or a date text. */
export function creationMillis(value: unknown): number | null {
  if (value instanceof Timestamp) return value.toMillis();
  if (value instanceof Date) return value.getTime();
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string') {
    const parsed = Date.parse(value);
    return Number.isFinite(parsed) ? parsed : null;
  }
  if (value !== null && typeof value === 'object' && typeof (value as { seconds?: unknown }).seconds === 'number') {
    return (value as { seconds: number }).seconds * 1000;
  }
  return null;
}

const WEEK_MS = 7 * 24 * 60 * 60 * 1000;

export const workshopDismissKey = (ideaId: string, viewerId: string) => `workshop_button_dismissed_${ideaId}_${viewerId}`;

/** Whether the pointer to the team workshop is shown: a young idea's team, blueprint present, not yet followed. */
export function showsWorkshopCard(options: {
  onTeam: boolean;
  dismissed: boolean;
  createdAt: unknown;
  hasBlueprint: boolean;
  now: number;
}): boolean {
  if (!options.onTeam || options.dismissed || !options.hasBlueprint) return false;
  const created = creationMillis(options.createdAt);
  return created !== null && options.now - created < WEEK_MS;
}

/** "1a2b3c4d..." for the blueprint's facts. */
export const shortIdeaId = (id: string) => `${id.slice(0, 8)}...`;

/** Chip colours for the blueprint's and the MVP's ratings. */
export type ChipTone = 'red' | 'yellow' | 'green' | 'grey' | 'purple' | 'blue';

export function featurePriorityTone(priority: string): ChipTone {
  if (priority === 'Must-have') return 'red';
  if (priority === 'Should-have') return 'yellow';
  if (priority === 'Could-have') return 'green';
  return 'grey';
}

export function skillPriorityTone(priority: string): ChipTone {
  if (priority === 'Critical') return 'red';
  if (priority === 'Important') return 'yellow';
  return 'grey';
}

export function skillLevelTone(level: string): ChipTone {
  if (level === 'Advanced') return 'purple';
  if (level === 'Intermediate') return 'blue';
  return 'green';
}

export function riskTone(value: string): ChipTone {
  if (value === 'High') return 'red';
  if (value === 'Medium') return 'yellow';
  return 'green';
}

/** Roadmap steps are numbered "01", "02", ... */
export const stepNumber = (index: number) => String(index + 1).padStart(2, '0');

export const ROADMAP_COLOURS = ['blue', 'orange', 'green', 'sky', 'indigo', 'purple', 'pink'] as const;
export const roadmapColour = (index: number) => ROADMAP_COLOURS[index % ROADMAP_COLOURS.length];
