import { useEffect, useMemo, useState } from 'react';
import { isAccessLost } from '../../core/errorDetail';
import { reportError } from '../../core/errorReporting';
import { MAX_IN_VALUES, collection, db, limit, onSnapshot, orderBy, query, where, type QueryConstraint } from '../../core/store';
import type { Idea } from '../../core/types/idea';
import type { Task } from '../../core/types/task';
import { countTasksByIdea, mergeIdeaLists, type TaskCounts } from './ideaFilters';

const LIVE_LIMIT = 25;

type ListName = 'created' | 'joined' | 'public';

export interface IdeaSubscriptions {
  /** Created, joined and (on For You) public ideas, each once, newest first. */
  ideas: Idea[];
  /** True until every opened list has delivered once. */
  loading: boolean;
  taskCounts: Map<string, TaskCounts>;
}

/**
 * The live idea lists of a signed-in member, opened again whenever the user or the tab changes
 * (the public list only while For You is open), and the tasks of their ideas for the card counters.
 */
export function useIdeaSubscriptions(userId: string | null, tab: string, enabled: boolean): IdeaSubscriptions {
  const [lists, setLists] = useState<Partial<Record<ListName, Idea[]>>>({});
  const [tasks, setTasks] = useState<Task[]>([]);
  const withPublic = tab === 'for-you';

  useEffect(() => {
    setLists({});
    if (!enabled || userId === null) return undefined;
    const ideas = collection<Omit<Idea, 'id'>>(db, 'ideas');
    const follow = (name: ListName, filter: QueryConstraint) =>
      onSnapshot(
        query(ideas, filter, orderBy('createdAt', 'desc'), limit(LIVE_LIMIT)),
        (snapshot) => {
          const list = snapshot.docs.map((doc) => ({ ...doc.data(), id: doc.id }) as Idea);
          setLists((current) => ({ ...current, [name]: list }));
        },
        (error) => {
          reportError(error, { component: 'DashboardPage', function: `subscribe:${name}` });
          setLists((current) => ({ ...current, [name]: current[name] ?? [] }));
        },
      );
    const stops = [follow('created', where('icUserId', '==', userId)), follow('joined', where('executorIds', 'array-contains', userId))];
    if (withPublic) stops.push(follow('public', where('visibility', '==', 'public')));
    return () => stops.forEach((stop) => stop());
  }, [enabled, userId, tab, withPublic]);

  const merged = useMemo(() => mergeIdeaLists(lists.created ?? [], lists.joined ?? [], lists.public ?? []), [lists]);

  // The tasks of the user's own and joined ideas (the first 30 ids, the largest "in" list).
  const memberIdeaIds = useMemo(() => {
    const own = mergeIdeaLists(lists.created ?? [], lists.joined ?? []);
    return own.slice(0, MAX_IN_VALUES).map((idea) => idea.id);
  }, [lists.created, lists.joined]);
  const taskKey = memberIdeaIds.join('|');

  useEffect(() => {
    setTasks([]);
    if (!enabled || taskKey === '') return undefined;
    const ids = taskKey.split('|');
    return onSnapshot(
      query(collection<Omit<Task, 'id'>>(db, 'tasks'), where('ideaId', 'in', ids)),
      (snapshot) => setTasks(snapshot.docs.map((doc) => ({ ...doc.data(), id: doc.id }) as Task)),
      (error) => {
        // Leaving a team ends this listener; the next ids follow anew.
        if (!isAccessLost(error)) reportError(error, { component: 'DashboardPage', function: 'subscribe:tasks' });
      },
    );
  }, [enabled, taskKey]);

  const taskCounts = useMemo(() => countTasksByIdea(tasks), [tasks]);
  const loading = enabled && userId !== null && (lists.created === undefined || lists.joined === undefined || (withPublic && lists.public === undefined));
  return { ideas: merged, loading, taskCounts };
}
