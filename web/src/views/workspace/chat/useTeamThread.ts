/**
 * The team thread, paged from its newest end: the newest page is kept live, older pages are read
 * once on request. A long thread therefore opens as fast as a short one.
 */
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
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

  // Each snapshot brings new entry objects; a message whose stored content is unchanged keeps its
  // previous object, so its bubble is not drawn again when another message arrives.
  const previous = useRef(new Map<string, { content: string; message: TeamMessage }>());
  const messages = useMemo(() => {
    const kept = new Map<string, { content: string; message: TeamMessage }>();
    const ordered: TeamMessage[] = [];
    for (const entry of [...(newest ?? []), ...older]) {
      if (kept.has(entry.id)) continue;
      const fresh = toMessage(entry);
      const content = JSON.stringify(fresh);
      const last = previous.current.get(entry.id);
      const message = last !== undefined && last.content === content ? last.message : fresh;
      kept.set(entry.id, { content, message });
      ordered.push(message);
    }
    previous.current = kept;
    return ordered.reverse();
  }, [newest, older]);
  return { messages, loaded: newest !== null, hasOlder, loadingOlder, loadOlder };
}
