/**
 * The titles of the ideas named by proposals, read once per change of the set. A missing key
 * means the read is still running; null means the idea could not be read (gone, or private to
 * its team), which leaves its row empty without a report.
 */
import { useEffect, useState } from 'react';
import { getIdea } from '../../../core/services/firestoreService';

export function useIdeaTitles(ids: readonly string[]): Record<string, string | null> {
  const [titles, setTitles] = useState<Record<string, string | null>>({});
  const key = [...new Set(ids)].sort().join('|');

  useEffect(() => {
    let active = true;
    const wanted = key === '' ? [] : key.split('|');
    for (const id of wanted) {
      getIdea(id).then(
        (idea) => {
          if (active) setTitles((current) => ({ ...current, [id]: idea === null ? null : idea.title || 'Untitled Idea' }));
        },
        () => {
          if (active) setTitles((current) => ({ ...current, [id]: null }));
        },
      );
    }
    return () => {
      active = false;
    };
  }, [key]);

  return titles;
}
