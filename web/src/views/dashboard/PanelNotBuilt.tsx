/** Stands in for a dashboard panel whose view has not been built yet. */
export function PanelNotBuilt({ name }: { name: string }) {
  return (
    <section className="rounded-xl bg-white p-10 text-center shadow dark:bg-gray-800">
      <h2 className="text-xl font-semibold text-gray-800 dark:text-gray-100">{name}</h2>
      <p className="mt-2 text-gray-500 dark:text-gray-400">{`The ${name} panel is not built yet.`}</p>
    </section>
  );
}
