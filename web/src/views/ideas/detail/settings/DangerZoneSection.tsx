/** The delete entry point; the page asks for confirmation and deletes. */
export function DangerZoneSection({ onDeleteRequested }: { onDeleteRequested: () => void }) {
  return (
    <section aria-labelledby="settings-danger" className="rounded-lg border border-red-300 p-4 dark:border-red-800">
      <h3 id="settings-danger" className="text-lg font-semibold text-red-600 dark:text-red-400">
        Danger Zone
      </h3>
      <div className="mt-2 flex items-center justify-between gap-4">
        <div>
          <p className="text-sm font-medium text-gray-900 dark:text-white">Delete this idea permanently</p>
          <p className="text-sm text-gray-600 dark:text-gray-400">Once you delete an idea, there is no going back. All data will be lost forever.</p>
        </div>
        <button
          type="button"
          onClick={onDeleteRequested}
          className="shrink-0 rounded-lg bg-red-600 px-4 py-2 text-sm font-medium text-white hover:bg-red-700"
        >
          Delete Idea
        </button>
      </div>
    </section>
  );
}
