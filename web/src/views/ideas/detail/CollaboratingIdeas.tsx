/**
 * The side column of ideas linked to this one by accepted collaborations. Each is read once per
 * change of the list; an idea that cannot be read (gone, or private to its team) is left out.
 * The "Report Idea" link lives here and nowhere else.
 */
import { useEffect, useState } from 'react';
import { Link } from 'react-router-dom';
import { getIdea } from '../../../core/services/firestoreService';

export interface CollaboratingIdeasProps {
  ideaIds: string[];
  mayReport: boolean;
  onReport: () => void;
}

export function CollaboratingIdeas({ ideaIds, mayReport, onReport }: CollaboratingIdeasProps) {
  const [linked, setLinked] = useState<{ id: string; title: string }[]>([]);
  const key = ideaIds.join('|');

  useEffect(() => {
    let active = true;
    const ids = key === '' ? [] : key.split('|');
    void Promise.allSettled(ids.map((id) => getIdea(id))).then((results) => {
      if (!active) return;
      setLinked(
        results.flatMap((result) =>
          result.status === 'fulfilled' && result.value !== null ? [{ id: result.value.id, title: result.value.title }] : [],
        ),
      );
    });
    return () => {
      active = false;
    };
  }, [key]);

  return (
    <aside className="rounded-2xl bg-white p-5 shadow-md dark:bg-slate-800">
      <h2 className="text-lg font-bold text-slate-900 dark:text-white">Collaborating Ideas</h2>
      <ul className="mt-3 space-y-2">
        {linked.map((entry) => (
          <li key={entry.id}>
            <Link to={`/idea/${entry.id}`} className="text-sm font-semibold text-cyan-700 hover:underline dark:text-cyan-400">
              {entry.title || 'Untitled Idea'}
            </Link>
          </li>
        ))}
      </ul>
      {mayReport && (
        <button type="button" onClick={onReport} className="mt-4 text-xs text-red-600 hover:underline dark:text-red-400">
          Report Idea
        </button>
      )}
    </aside>
  );
}
