/** "Collaborating Ideas": a link per linked idea that can be read; an unreadable one shows nothing. */
import { Link } from 'react-router-dom';
import { SidePanel } from './SidePanel';
import { useIdeaTitles } from './useIdeaTitles';

export function LinkedIdeas({ ideaIds }: { ideaIds: readonly string[] }) {
  const titles = useIdeaTitles(ideaIds);
  return (
    <SidePanel title="Collaborating Ideas">
      {ideaIds.length === 0 ? (
        <p className="text-sm text-slate-600 dark:text-slate-300">
          No linked ideas yet. This is where cross-idea collaborations will show up once proposals are accepted.
        </p>
      ) : (
        <ul className="space-y-2">
          {ideaIds.map((id) => {
            const title = titles[id];
            if (title === undefined || title === null) return null;
            return (
              <li key={id}>
                <Link to={`/idea/${id}`} className="text-sm font-semibold text-cyan-700 hover:underline dark:text-cyan-400">
                  {title}
                </Link>
              </li>
            );
          })}
        </ul>
      )}
    </SidePanel>
  );
}
