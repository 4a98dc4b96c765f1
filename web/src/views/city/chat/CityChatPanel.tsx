/**
 * The city chat: one live room for everybody. The newest 15 messages stay live, older ones load
 * 10 at a time; accounts talk (the server limits them to 20 messages a minute), guests watch,
 * and administrators can post a message as an announcement that notifies the city.
 */
import { useEffect, useRef, useState } from 'react';
import { Link } from 'react-router-dom';
import { resolveAvatarUrl } from '../../../core/avatarUrl';
import { reportError } from '../../../core/errorReporting';
import { createAnnouncement, sendCityMessage } from '../../../core/services/operations.generated';
import { getUsersByIds } from '../../../core/services/userProfiles';
import { collection, db, getDocs, limit, onSnapshot, orderBy, query, startAfter, StoreError, type QueryDocumentSnapshot } from '../../../core/store';
import { useToast } from '../../../core/toast/ToastContext';
import type { UserProfile } from '../../../core/types/user';
import { formatTimeAgo } from '../../../core/utils/relativeTime';
import { unescapeHtml, validateInput } from '../../../core/utils/validateInput';
import { announcementEntryParts, splitAnnouncement } from './announcementText';

const COMPONENT = 'CityChatPanel';
const LIVE_PAGE = 15;
const OLDER_PAGE = 10;

interface CityMessage {
  userId: string;
  text: string;
  timestamp: unknown;
  isAnnouncement?: boolean;
  priority?: string;
}
type Entry = QueryDocumentSnapshot<CityMessage>;

const TINT: Record<string, string> = {
  urgent: 'border-red-300 bg-red-50 dark:border-red-700 dark:bg-red-900/30',
  important: 'border-yellow-300 bg-yellow-50 dark:border-yellow-700 dark:bg-yellow-900/30',
  normal: 'border-cyan-300 bg-cyan-50 dark:border-cyan-700 dark:bg-cyan-900/30',
};

export function CityChatPanel({ currentUser }: { currentUser: UserProfile | null }) {
  const { addToast } = useToast();
  const [live, setLive] = useState<Entry[] | null>(null);
  const [older, setOlder] = useState<Entry[]>([]);
  const [hasOlder, setHasOlder] = useState(false);
  const [loadingOlder, setLoadingOlder] = useState(false);
  const [profiles, setProfiles] = useState<Map<string, UserProfile>>(new Map());
  const [text, setText] = useState('');
  const [announcing, setAnnouncing] = useState(false);
  const [priority, setPriority] = useState<'normal' | 'important' | 'urgent'>('normal');
  const [audience, setAudience] = useState<'all' | 'ic' | 'executor'>('all');
  const list = useRef<HTMLDivElement>(null);
  const cached = useRef(new Set<string>());

  const learnAuthors = (entries: Entry[], step: string) => {
    const missing = [...new Set(entries.map((entry) => entry.data().userId))].filter((id) => id !== 'system' && !cached.current.has(id));
    if (missing.length === 0) return;
    missing.forEach((id) => cached.current.add(id));
    getUsersByIds(missing)
      .then((found) => setProfiles((current) => new Map([...current, ...found.map((user) => [user.id, user] as const)])))
      .catch((error: unknown) => reportError(error, { component: COMPONENT, function: step }));
  };

  const signedIn = currentUser !== null;
  useEffect(() => {
    // The room is read by signed-in people (guests included); a visitor only sees the invitation.
    if (!signedIn) {
      setLive([]);
      return undefined;
    }
    return onSnapshot(
        query(collection<CityMessage>(db, 'global-chat'), orderBy('timestamp', 'desc'), limit(LIVE_PAGE)),
        (snapshot) => {
          setLive(snapshot.docs);
          setHasOlder((previous) => previous || snapshot.docs.length === LIVE_PAGE);
          learnAuthors(snapshot.docs, 'onSnapshot(users)');
        },
        (error) => {
          reportError(error, { component: COMPONENT, function: 'onSnapshot(messages)' });
          setLive([]);
        },
      );
    // learnAuthors only reads refs and setters.
  }, [signedIn]);

  const shown = (() => {
    const seen = new Set<string>();
    return [...(live ?? []), ...older].filter((entry) => !seen.has(entry.id) && seen.add(entry.id)).reverse();
  })();
  const newestId = shown[shown.length - 1]?.id;
  useEffect(() => {
    const element = list.current;
    if (element && element.scrollHeight - element.scrollTop - element.clientHeight < 20 + 200) element.scrollTop = element.scrollHeight;
  }, [newestId]);

  const loadOlder = () => {
    const cursor = shown[0];
    if (!cursor || loadingOlder || !hasOlder) return;
    setLoadingOlder(true);
    getDocs(query(collection<CityMessage>(db, 'global-chat'), orderBy('timestamp', 'desc'), startAfter(cursor), limit(OLDER_PAGE)))
      .then((snapshot) => {
        setOlder((current) => [...current, ...snapshot.docs]);
        setHasOlder(snapshot.docs.length === OLDER_PAGE);
        learnAuthors(snapshot.docs, 'loadOlderMessages(users)');
      })
      .catch((error: unknown) => reportError(error, { component: COMPONENT, function: 'loadOlderMessages' }))
      .finally(() => setLoadingOlder(false));
  };

  const mayTalk = currentUser !== null && currentUser.isAnonymous !== true;
  const send = async () => {
    const trimmed = text.trim();
    if (!mayTalk || trimmed === '') return;
    const checked = validateInput(trimmed, { type: 'text', required: true, maxLength: 1000 });
    if (!checked.isValid) {
      addToast('Invalid message. Please check your input.', 'error');
      return;
    }
    const asAnnouncement = announcing && currentUser.isAdmin === true;
    setText('');
    setAnnouncing(false);
    try {
      if (asAnnouncement) {
        const { title, message } = splitAnnouncement(checked.sanitized);
        await createAnnouncement({ title, message, priority, createdBy: currentUser.id, isPinned: false, targetAudience: audience, link: '/?tab=city-chat' });
        addToast('Announcement posted successfully!', 'success');
      } else {
        await sendCityMessage({ userId: currentUser.id, text: trimmed });
      }
    } catch (error) {
      setText(text);
      if (asAnnouncement) setAnnouncing(true);
      if (error instanceof StoreError && error.code === 'resource-exhausted') {
        addToast('Too many messages sent. Please wait a moment.', 'error');
        return;
      }
      reportError(error, { component: COMPONENT, function: asAnnouncement ? 'handleSendMessage(createAnnouncement)' : 'handleSendMessage' });
      addToast(asAnnouncement ? 'Failed to create announcement. Please try again.' : 'Failed to send message. Please try again.', 'error');
    }
  };

  return (
    <section className="flex flex-col rounded-2xl bg-white p-4 shadow dark:bg-slate-800">
      <h2 className="mb-3 text-xl font-bold text-slate-800 dark:text-slate-100">City Chat</h2>
      <div ref={list} className="h-[28rem] space-y-3 overflow-y-auto pr-1">
        {live === null ? (
          <p className="text-slate-500 dark:text-slate-400">Loading chat...</p>
        ) : shown.length === 0 ? (
          <p className="text-slate-500 dark:text-slate-400">The city is quiet. Start a conversation!</p>
        ) : (
          <>
            {hasOlder && (
              <div className="text-center">
                <button type="button" className="text-sm font-semibold text-indigo-600 dark:text-indigo-300" disabled={loadingOlder} onClick={loadOlder}>
                  {loadingOlder ? 'Loading...' : 'Load older messages'}
                </button>
              </div>
            )}
            {shown.map((entry) => {
              const message = entry.data();
              const body = <p className="text-sm break-words whitespace-pre-wrap">{unescapeHtml(message.text)}</p>;
              if (message.isAnnouncement === true || message.userId === 'system') {
                const level = message.priority !== undefined && message.priority in TINT ? message.priority : 'normal';
                const parts = announcementEntryParts(unescapeHtml(message.text));
                return (
                  <article key={entry.id} data-testid="announcement-card" className={`rounded-xl border p-3 text-slate-800 dark:text-slate-100 ${TINT[level]}`}>
                    <div className="mb-1 flex items-center gap-2 text-sm font-semibold">
                      <span aria-hidden="true">📢</span> Admin Announcement
                      <span className="rounded-full bg-white/70 px-2 text-xs dark:bg-black/30">{level.toUpperCase()}</span>
                      <span className="ml-auto text-xs font-normal opacity-70">{formatTimeAgo(message.timestamp)}</span>
                    </div>
                    {parts ? (
                      <>
                        <p className="text-sm font-bold break-words">{parts.title}</p>
                        {parts.message !== '' && <p className="mt-1 text-sm break-words whitespace-pre-wrap">{parts.message}</p>}
                      </>
                    ) : (
                      body
                    )}
                  </article>
                );
              }
              const author = profiles.get(message.userId);
              const own = message.userId === currentUser?.id;
              return (
                <div key={entry.id} className={`flex gap-2 ${own ? 'flex-row-reverse' : ''}`}>
                  {author ? (
                    <Link to={`/profile/${author.id}`} className="shrink-0">
                      <img src={resolveAvatarUrl(author.avatarUrl)} alt={author.displayName} className="h-8 w-8 rounded-full bg-slate-200 object-cover" />
                    </Link>
                  ) : (
                    <span title="Unknown User" className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-slate-200 dark:bg-slate-600">
                      ?
                    </span>
                  )}
                  <div className={`max-w-[75%] rounded-2xl px-3 py-2 ${own ? 'bg-blue-600 text-white' : 'bg-slate-100 text-slate-800 dark:bg-slate-700 dark:text-slate-100'}`}>
                    <div className="text-xs opacity-80">
                      <span className="font-semibold">{author?.displayName ?? 'Unknown User'}</span> · {formatTimeAgo(message.timestamp)}
                    </div>
                    {body}
                  </div>
                </div>
              );
            })}
          </>
        )}
      </div>
      {mayTalk ? (
        <div className="mt-3 space-y-2">
          {currentUser.isAdmin === true && (
            <div className="flex flex-wrap items-center gap-3 text-sm text-slate-700 dark:text-slate-200">
              <label className="flex items-center gap-1">
                <input type="checkbox" checked={announcing} onChange={(event) => setAnnouncing(event.target.checked)} />
                📢 Post as Announcement (notifies everyone)
              </label>
              {announcing && (
                <>
                  <label>
                    Priority:{' '}
                    <select value={priority} onChange={(event) => setPriority(event.target.value as typeof priority)} className="rounded border dark:bg-slate-700">
                      <option value="normal">Normal</option>
                      <option value="important">Important</option>
                      <option value="urgent">Urgent</option>
                    </select>
                  </label>
                  <label>
                    Target:{' '}
                    <select value={audience} onChange={(event) => setAudience(event.target.value as typeof audience)} className="rounded border dark:bg-slate-700">
                      <option value="all">All Users</option>
                      <option value="ic">Idea Creators</option>
                      <option value="executor">Executors</option>
                    </select>
                  </label>
                </>
              )}
            </div>
          )}
          <div className="flex gap-2">
            <input
              value={text}
              aria-label="City chat message"
              placeholder={announcing ? 'Type your announcement...' : 'Type your message to the city...'}
              className="min-w-0 flex-1 rounded-lg border border-slate-300 px-3 py-2 text-sm dark:border-slate-600 dark:bg-slate-900 dark:text-slate-100"
              onChange={(event) => setText(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') void send();
              }}
            />
            <button type="button" disabled={text.trim() === ''} onClick={() => void send()} className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white disabled:opacity-50">
              {announcing ? '📢 Announce' : 'Send'}
            </button>
          </div>
        </div>
      ) : (
        <p className="mt-3 text-sm text-slate-600 dark:text-slate-300">
          <Link to="/login" className="font-semibold text-indigo-600 underline dark:text-indigo-300">
            Log in or sign up
          </Link>{' '}
          to join the conversation. Guests can only watch.
        </p>
      )}
    </section>
  );
}
