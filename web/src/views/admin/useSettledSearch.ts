/**
 * A search text for the server: it follows the typed text once that has stopped changing for a
 * moment, so typing stays responsive and each pause asks the server once.
 */
import { useDeferredValue, useEffect, useState } from 'react';

const SETTLE_MS = 250;

export function useSettledSearch(search: string): string {
  const deferredSearch = useDeferredValue(search);
  const [settled, setSettled] = useState('');
  useEffect(() => {
    const timer = setTimeout(() => setSettled(deferredSearch), SETTLE_MS);
    return () => clearTimeout(timer);
  }, [deferredSearch]);
  return settled;
}
