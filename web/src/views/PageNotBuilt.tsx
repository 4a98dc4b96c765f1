import { Link, useParams } from 'react-router-dom';

const BACK_LINK = 'mt-6 inline-block font-semibold text-cyan-700 hover:underline dark:text-cyan-400';

/**
 * Stands in for a view whose page has not been built yet; its module is replaced when it is.
 * A room of an idea leads back to the idea, any other view to the dashboard.
 */
export function PageNotBuilt({ name }: { name: string }) {
  const { ideaId } = useParams<{ ideaId: string }>();
  return (
    <section className="mx-auto max-w-xl py-16 text-center">
      <h1 className="text-2xl font-semibold text-gray-800 dark:text-gray-100">{name}</h1>
      <p className="mt-3 text-gray-500 dark:text-gray-400">This page is not built yet.</p>
      {ideaId !== undefined && ideaId !== '' ? (
        <Link to={`/idea/${ideaId}`} className={BACK_LINK}>
          ← Back to the idea
        </Link>
      ) : (
        <Link to="/" className={BACK_LINK}>
          ← Back to the Dashboard
        </Link>
      )}
    </section>
  );
}
