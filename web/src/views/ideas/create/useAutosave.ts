import { useCallback, useEffect, useRef } from 'react';

export const AUTOSAVE_DELAY_MS = 2000;

/**
 * Writes `value` as JSON under `storageKey` 2 seconds after its last change while `enabled`.
 * The value current when saving first becomes enabled counts as saved, so opening the view writes
 * nothing. `clear` removes the entry and stops further writes (after the idea has been stored).
 */
export function useAutosave(storageKey: string | null, value: unknown, enabled: boolean): { clear: () => void } {
  const savedJson = useRef<string | null>(null);
  const stopped = useRef(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => {
    if (!enabled || storageKey === null || stopped.current) return;
    const json = JSON.stringify(value);
    if (savedJson.current === null) {
      savedJson.current = json;
      return;
    }
    if (json === savedJson.current) return;
    timer.current = setTimeout(() => {
      try {
        localStorage.setItem(storageKey, json);
        savedJson.current = json;
      } catch {
        // Storage full or refused (large attachments): this autosave is skipped.
      }
    }, AUTOSAVE_DELAY_MS);
    return () => clearTimeout(timer.current);
  }, [storageKey, value, enabled]);

  const clear = useCallback(() => {
    stopped.current = true;
    clearTimeout(timer.current);
    if (storageKey === null) return;
    try {
      localStorage.removeItem(storageKey);
    } catch {
      // Nothing to remove when storage is unavailable.
    }
  }, [storageKey]);

  return { clear };
}
