export type IdeaViewMode = 'city' | 'grid' | 'list';
export type PeopleViewMode = 'list' | 'grid';

const KEY_PREFIX = 'dashboard_idea_view_mode_';

export function viewModeKey(userId: string | null | undefined): string {
  return KEY_PREFIX + (userId || 'guest');
}

function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    // Storage can be refused (private windows); the default mode then applies.
    return null;
  }
}

export function loadIdeaViewMode(userId: string | null | undefined): IdeaViewMode {
  const stored = storage()?.getItem(viewModeKey(userId));
  return stored === 'city' || stored === 'list' || stored === 'grid' ? stored : 'grid';
}

export function saveIdeaViewMode(userId: string | null | undefined, mode: IdeaViewMode): void {
  try {
    storage()?.setItem(viewModeKey(userId), mode);
  } catch {
    // A full or refused storage only loses the remembered choice.
  }
}
