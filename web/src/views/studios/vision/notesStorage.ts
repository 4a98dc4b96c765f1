/**
 * Notes kept in the browser for each user and idea, so a user's notes survive without saving the
 * plan. Storage failures are logged and otherwise ignored; the caller keeps its list in memory.
 */
export const NOTE_COLOURS = [
  { name: 'plain', value: 'bg-white dark:bg-gray-800' },
  { name: 'red', value: 'bg-red-200 dark:bg-red-900/40' },
  { name: 'yellow', value: 'bg-yellow-200 dark:bg-yellow-900/40' },
  { name: 'green', value: 'bg-green-200 dark:bg-green-900/40' },
  { name: 'blue', value: 'bg-blue-200 dark:bg-blue-900/40' },
  { name: 'purple', value: 'bg-purple-200 dark:bg-purple-900/40' },
] as const;

export type NoteColour = (typeof NOTE_COLOURS)[number]['value'];

export interface Note {
  id: string;
  title: string;
  content: string;
  color: NoteColour;
  createdAt: number;
  updatedAt: number;
}

export const notesKey = (userId: string, ideaId: string) => `notes-${userId}-${ideaId}`;

const isNote = (value: unknown): value is Note => {
  if (typeof value !== 'object' || value === null) return false;
  const note = value as Record<string, unknown>;
  return typeof note.id === 'string' && typeof note.title === 'string' && typeof note.content === 'string';
};

/** The plan's notes as a list of notes; anything else stored there reads as no notes. */
export function notesFrom(value: unknown): Note[] {
  return Array.isArray(value) ? value.filter(isNote) : [];
}

export function loadNotes(userId: string, ideaId: string, storage: Storage = window.localStorage): Note[] {
  try {
    const text = storage.getItem(notesKey(userId, ideaId));
    if (text === null) return [];
    const parsed: unknown = JSON.parse(text);
    if (!Array.isArray(parsed)) throw new Error('stored notes are not a list');
    return notesFrom(parsed);
  } catch (error) {
    console.warn('Failed to load notes from local storage:', error);
    return [];
  }
}

export function saveNotes(userId: string, ideaId: string, notes: readonly Note[], storage: Storage = window.localStorage): void {
  try {
    storage.setItem(notesKey(userId, ideaId), JSON.stringify(notes));
  } catch (error) {
    console.warn('Failed to save notes:', error);
  }
}
