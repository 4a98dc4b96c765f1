/** The grey pulsing placeholder shown while an idea loads: a wide main column and a narrow side one. */
export function IdeaDetailSkeleton() {
  const block = 'animate-pulse rounded-xl bg-gray-200 dark:bg-gray-700';
  return (
    <div role="status" aria-label="Loading idea" className="mx-auto max-w-7xl px-4 py-8">
      <div className="grid grid-cols-1 gap-6 lg:grid-cols-3">
        <div className="space-y-6 lg:col-span-2">
          <div className={`${block} h-40`} />
          <div className={`${block} h-24`} />
          <div className={`${block} h-64`} />
          <div className={`${block} h-32`} />
        </div>
        <div className="space-y-6">
          <div className={`${block} h-48`} />
          <div className={`${block} h-32`} />
        </div>
      </div>
    </div>
  );
}
