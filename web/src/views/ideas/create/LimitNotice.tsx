import { MAX_ACTIVE_IDEAS } from './ideaForm';

/** The notice shown while the user holds the maximum number of active ideas. */
export function LimitNotice({ count, advice }: { count: number; advice: string }) {
  return (
    <div
      role="status"
      className="rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm text-amber-800 dark:border-amber-700 dark:bg-amber-900/30 dark:text-amber-200"
    >
      <strong>Idea Limit Reached:</strong>
      {` You have ${count} active ideas (max ${MAX_ACTIVE_IDEAS}). ${advice}`}
    </div>
  );
}
