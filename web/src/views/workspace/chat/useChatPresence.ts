/** The pinned message and the other typists of an idea's team chat, kept live. */
import { useEffect, useState } from 'react';
import { clearTypingStatus } from '../../../core/services/discussionService';
import { collection, db, doc, onSnapshot, Timestamp } from '../../../core/store';
import type { TeamMessage } from './teamMessage';

const TYPING_WINDOW_MS = 5000;

function millisOf(value: unknown): number {
  if (value instanceof Timestamp) return value.toMillis();
  if (typeof value === 'string') return Date.parse(value);
  return 0;
}

export function usePinnedMessage(ideaId: string, pinnedMessageId: string | null | undefined): TeamMessage | null {
  const [pinned, setPinned] = useState<TeamMessage | null>(null);
  useEffect(() => {
    setPinned(null);
    if (!pinnedMessageId) return undefined;
    return onSnapshot(
      doc<Omit<TeamMessage, 'id'>>(db, 'ideas', ideaId, 'messages', pinnedMessageId),
      (snapshot) => setPinned(snapshot.exists() ? { ...(snapshot.data() as Omit<TeamMessage, 'id'>), id: snapshot.id } : null),
      () => setPinned(null),
    );
  }, [ideaId, pinnedMessageId]);
  return pinned;
}

/** Display names of the others who typed within the last five seconds; clears the viewer's own mark on leaving. */
export function useTypists(ideaId: string, viewerId: string): string[] {
  const [names, setNames] = useState<string[]>([]);
  useEffect(() => {
    const stop = onSnapshot(
      collection<{ displayName?: string; lastTyped?: unknown }>(db, 'ideas', ideaId, 'typingUsers'),
      (snapshot) => {
        const since = Date.now() - TYPING_WINDOW_MS;
        setNames(
          snapshot.docs
            .filter((entry) => entry.id !== viewerId && millisOf(entry.data().lastTyped) > since)
            .map((entry) => entry.data().displayName ?? 'Someone'),
        );
      },
      () => setNames([]),
    );
    return () => {
      stop();
      void clearTypingStatus(ideaId, viewerId);
    };
  }, [ideaId, viewerId]);
  return names;
}
