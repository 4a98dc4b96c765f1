import type { Task } from '../../../core/types/task';

/** The read-only checklist of a task's subtasks. */
export function SubtaskList({ subtasks }: { subtasks: readonly Task[] }) {
  return (
    <div>
      <h3 className="mb-2 text-sm font-medium text-gray-700 dark:text-gray-300">Subtasks</h3>
      {subtasks.length === 0 ? (
        <p className="text-sm text-gray-400 dark:text-gray-500">No subtasks for this card.</p>
      ) : (
        <ul className="space-y-1.5">
          {subtasks.map((subtask) => {
            const done = subtask.status === 'done';
            return (
              <li key={subtask.id} className="flex items-start gap-2 text-sm">
                <input
                  type="checkbox"
                  checked={done}
                  readOnly
                  disabled
                  aria-label={subtask.description}
                  className="mt-0.5 h-4 w-4 shrink-0 rounded border-gray-300 text-cyan-600"
                />
                <span className={done ? 'text-gray-400 line-through dark:text-gray-500' : 'text-gray-800 dark:text-gray-100'}>
                  {subtask.description}
                </span>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
