/**
 * The team thread, paged from its newest end: the newest page is kept live, older pages are read
 * once on request. A long thread therefore opens as fast as a short one.
 */
import { useCallback, useEffect, useState } from 'react';
import { isAccessLost } from '../../../core/errorDetail';
import { reportError } from '../../../core/errorReporting';
import { collection, db, getDocs, limit, onSnapshot, orderBy, query, startAfter, type QueryDocumentSnapshot } from '../../../core/store';
import type { TeamMessage } from './teamMessage';

export const PAGE_SIZE = 50;

const toMessage = (entry: QueryDocumentSnapshot<Omit<TeamMessage, 'id'>>): TeamMessage => ({ ...entry.data(), id: entry.id });

export interface TeamThread {
  /** Oldest first. */
  messages: TeamMessage[];
  loaded: boolean;
  hasOlder: boolean;
  loadingOlder: boolean;
  loadOlder: () => void;
}

export function useTeamThread(ideaId: string): TeamThread {
  const [newest, setNewest] = useState<QueryDocumentSnapshot<Omit<TeamMessage, 'id'>>[] | null>(null);
  const [older, setOlder] = useState<QueryDocumentSnapshot<Omit<TeamMessage, 'id'>>[]>([]);
  const [hasOlder, setHasOlder] = useState(false);
  const [loadingOlder, setLoadingOlder] = useState(false);
  useEffect(() => {
    setNewest(null);
    setOlder([]);
    return onSnapshot(
      query(collection<Omit<TeamMessage, 'id'>>(db, 'ideas', ideaId, 'messages'), orderBy('timestamp', 'desc'), limit(PAGE_SIZE)),
      (snapshot) => {
        setNewest(snapshot.docs);
        setHasOlder((previous) => previous || snapshot.docs.length === PAGE_SIZE);
      },
      (error) => {
        if (!isAccessLost(error)) reportError(error, { component: 'TeamChat', function: 'onSnapshot(messages)', context: { ideaId } });
        setNewest([]);
      },
    );
  }, [ideaId]);

  const oldestLoaded = older.length > 0 ? older[older.length - 1] : newest?.[newest.length - 1];
  const loadOlder = useCallback(() => {
    if (!oldestLoaded || loadingOlder) return;
    setLoadingOlder(true);
    getDocs(query(collection<Omit<TeamMessage, 'id'>>(db, 'ideas', ideaId, 'messages'), orderBy('timestamp', 'desc'), startAfter(oldestLoaded), limit(PAGE_SIZE)))
      .then((snapshot) => {
        setOlder((current) => [...current, ...snapshot.docs]);
        setHasOlder(snapshot.docs.length === PAGE_SIZE);
      })
      .catch((error: unknown) => reportError(error, { component: 'TeamChat', function: 'loadOlder', context: { ideaId } }))
      .finally(() => setLoadingOlder(false));
  }, [oldestLoaded, loadingOlder, ideaId]);

  const all = [...(newest ?? []), ...older];
  const seen = new Set<string>();
  const ordered = all.filter((entry) => !seen.has(entry.id) && seen.add(entry.id)).map(toMessage).reverse();
  return { messages: ordered, loaded: newest !== null, hasOlder, loadingOlder, loadOlder };
}
