import type { Idea, ResearchLabVisibility } from '../../../../core/types/idea';

/** Who is looking at the settings, as the idea page computes it from the live idea. */
export interface SettingsViewer {
  uid: string;
  isIc: boolean;
  isEditor: boolean;
  isExecutor: boolean;
  canEdit: boolean;
  isAdmin: boolean;
}

export interface SettingsSections {
  proposedPlan: boolean;
  joinRequests: boolean;
  /** The visibility boxes are shown to every team member; only editors may change and save them. */
  editVisibility: boolean;
  editorPermissions: boolean;
  studioPermissions: boolean;
  dangerZone: boolean;
}

/** Which parts of the settings overlay the viewer gets. */
export function settingsSectionsFor(idea: Pick<Idea, 'icPlan' | 'joinability'>, viewer: SettingsViewer): SettingsSections {
  const ownerOrAdmin = viewer.isIc || viewer.isAdmin;
  const gatedJoin = idea.joinability === 'knock' || idea.joinability === 'invite-only';
  return {
    proposedPlan: idea.icPlan?.status === 'proposed',
    joinRequests: (viewer.isIc || viewer.isEditor) && gatedJoin,
    editVisibility: viewer.canEdit,
    editorPermissions: ownerOrAdmin,
    studioPermissions: ownerOrAdmin,
    dangerZone: ownerOrAdmin,
  };
}

/** The research lab tabs in display order. */
export const VISIBILITY_KEYS: readonly (keyof ResearchLabVisibility)[] = ['isPublic', 'analysis', 'executionPreparation', 'resourceLibrary'];

/** An idea without stored visibility shows every tab. */
export const DEFAULT_VISIBILITY: ResearchLabVisibility = { isPublic: true, analysis: true, executionPreparation: true, resourceLibrary: true };

/**
 * The stored visibility in display order, defaults filled in. Building both sides of a comparison
 * this way keeps the text comparison independent of the order the store returns the fields in.
 */
export function normalizedVisibility(stored: Partial<ResearchLabVisibility> | undefined): ResearchLabVisibility {
  const result = { ...DEFAULT_VISIBILITY };
  for (const key of VISIBILITY_KEYS) {
    const value = stored?.[key];
    if (typeof value === 'boolean') result[key] = value;
  }
  return result;
}

export function visibilityChanged(working: ResearchLabVisibility, stored: Partial<ResearchLabVisibility> | undefined): boolean {
  return JSON.stringify(normalizedVisibility(working)) !== JSON.stringify(normalizedVisibility(stored));
}

/** "executionPreparation" → "Execution Preparation". */
export function visibilityLabel(key: string): string {
  return key
    .split(/(?=[A-Z])/)
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');
}

/** The list with `id` added or removed. */
export function toggledId(ids: readonly string[], id: string): string[] {
  return ids.includes(id) ? ids.filter((entry) => entry !== id) : [...ids, id];
}
