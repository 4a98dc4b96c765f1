/** The dashboard's activity feed: the 15 newest public ideas, live, each with who created it. */
import { useEffect, useRef, useState } from 'react';
import { Link } from 'react-router-dom';
import { resolveAvatarUrl } from '../../../core/avatarUrl';
import { reportError } from '../../../core/errorReporting';
import { getUsersByIds } from '../../../core/services/userProfiles';
import { collection, db, limit, onSnapshot, orderBy, query, where } from '../../../core/store';
import type { UserProfile } from '../../../core/types/user';
import { formatTimeAgo } from '../../../core/utils/relativeTime';

const COMPONENT = 'CityActivityPanel';

interface PublicIdea {
  title?: string;
  icUserId?: unknown;
  createdAt?: unknown;
}

interface ActivityItem {
  id: string;
  title: string;
  createdAt: unknown;
  owner: UserProfile;
}

export function CityActivityPanel() {
  const [items, setItems] = useState<ActivityItem[] | null>(null);
  const owners = useRef(new Map<string, UserProfile>());

  useEffect(
    () =>
      onSnapshot(
        query(collection<PublicIdea>(db, 'ideas'), where('visibility', '==', 'public'), orderBy('createdAt', 'desc'), limit(15)),
        (snapshot) => {
          const ideas = snapshot.docs.map((entry) => ({ id: entry.id, ...entry.data() }));
          const missing = [...new Set(ideas.map((idea) => idea.icUserId).filter((id): id is string => typeof id === 'string' && !owners.current.has(id)))];
          (missing.length > 0 ? getUsersByIds(missing) : Promise.resolve([]))
            .then((found) => {
              found.forEach((user) => owners.current.set(user.id, user));
              setItems(
                ideas.flatMap((idea) => {
                  const owner = typeof idea.icUserId === 'string' ? owners.current.get(idea.icUserId) : undefined;
                  return owner ? [{ id: idea.id, title: idea.title || 'Untitled Idea', createdAt: idea.createdAt, owner }] : [];
                }),
              );
            })
            .catch((error: unknown) => reportError(error, { component: COMPONENT, function: 'onSnapshot' }));
        },
        (error) => {
          reportError(error, { component: COMPONENT, function: 'onSnapshot(query)' });
          setItems((current) => current ?? []);
        },
      ),
    [],
  );

  return (
    <section className="rounded-2xl bg-white p-4 shadow dark:bg-slate-800">
      <h2 className="mb-3 text-xl font-bold text-slate-800 dark:text-slate-100">Recent City Activity</h2>
      {items === null ? (
        <ul aria-label="Loading activity" className="space-y-3">
          {[0, 1, 2, 3, 4].map((n) => (
            <li key={n} className="h-10 animate-pulse rounded-lg bg-slate-100 dark:bg-slate-700" />
          ))}
        </ul>
      ) : items.length === 0 ? (
        <p className="text-slate-500 dark:text-slate-400">No recent activity in the city.</p>
      ) : (
        <ul className="space-y-3">
          {items.map((item) => (
            <li key={item.id} className="flex items-start gap-3">
              <Link to={`/profile/${item.owner.id}`} className="shrink-0">
                <img src={resolveAvatarUrl(item.owner.avatarUrl)} alt={item.owner.displayName} className="h-9 w-9 rounded-full bg-slate-200 object-cover" />
              </Link>
              <div className="min-w-0 flex-1 text-sm text-slate-700 dark:text-slate-200">
                <Link to={`/profile/${item.owner.id}`} className="font-semibold hover:underline">
                  {item.owner.displayName}
                </Link>{' '}
                created a new idea:{' '}
                <Link to={`/idea/${item.id}`} className="font-semibold text-indigo-600 hover:underline dark:text-indigo-300">
                  {item.title}
                </Link>
                <p className="text-xs text-slate-500 dark:text-slate-400">{formatTimeAgo(item.createdAt)}</p>
              </div>
              <span aria-hidden="true">💡</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
