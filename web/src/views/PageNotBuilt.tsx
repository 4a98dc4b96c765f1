/** Stands in for a view whose page has not been built yet; its module is replaced when it is. */
export function PageNotBuilt({ name }: { name: string }) {
  return (
    <section className="mx-auto max-w-xl py-16 text-center">
      <h1 className="text-2xl font-semibold text-gray-800 dark:text-gray-100">{name}</h1>
      <p className="mt-3 text-gray-500 dark:text-gray-400">This page is not built yet.</p>
    </section>
  );
}
