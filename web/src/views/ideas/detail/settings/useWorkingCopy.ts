import { useState, type Dispatch, type SetStateAction } from 'react';

/**
 * An editable copy of a stored setting, reset whenever the stored value (compared as JSON) or the
 * idea changes. Unrelated live changes of the idea keep the viewer's unsaved ticks.
 */
export function useWorkingCopy<T>(ideaId: string, stored: T): [T, Dispatch<SetStateAction<T>>] {
  const key = `${ideaId}\n${JSON.stringify(stored)}`;
  const [copy, setCopy] = useState<T>(stored);
  const [seenKey, setSeenKey] = useState(key);
  if (seenKey !== key) {
    setSeenKey(key);
    setCopy(stored);
  }
  return [copy, setCopy];
}
