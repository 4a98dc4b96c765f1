import { TaskPriority_VALUES, type TaskPriority } from '../../../core/vocabulary.generated';
import { dueDatePart } from './boardRules';
import type { EditableTask } from './taskDetailRules';

export interface TaskPropertiesPanelProps {
  edited: EditableTask;
  canEdit: boolean;
  onChange: (fields: Partial<EditableTask>) => void;
}

const CONTROL =
  'w-full rounded-lg border border-gray-300 bg-white px-2 py-1.5 text-sm text-gray-800 focus:border-cyan-500 focus:ring-1 focus:ring-cyan-500 focus:outline-none disabled:opacity-70 dark:border-slate-600 dark:bg-slate-900 dark:text-gray-100 dark:[color-scheme:dark]';

/** Priority, due date and, for editors, the milestone mark. */
export function TaskPropertiesPanel({ edited, canEdit, onChange }: TaskPropertiesPanelProps) {
  return (
    <section className="rounded-xl bg-gray-50 p-4 dark:bg-slate-900/60">
      <h3 className="mb-3 text-sm font-semibold text-gray-800 dark:text-gray-100">Properties</h3>
      <label htmlFor="task-priority" className="mb-1 block text-xs font-medium text-gray-600 dark:text-gray-400">
        Priority
      </label>
      <select
        id="task-priority"
        value={edited.priority}
        disabled={!canEdit}
        onChange={(event) => onChange({ priority: event.target.value as TaskPriority })}
        className={CONTROL}
      >
        {TaskPriority_VALUES.map((priority) => (
          <option key={priority} value={priority}>
            {priority}
          </option>
        ))}
      </select>
      <label htmlFor="task-due" className="mt-3 mb-1 block text-xs font-medium text-gray-600 dark:text-gray-400">
        Due Date
      </label>
      <input
        id="task-due"
        type="date"
        value={dueDatePart(edited.dueDate)}
        readOnly={!canEdit}
        disabled={!canEdit}
        onChange={(event) => onChange({ dueDate: event.target.value })}
        className={CONTROL}
      />
      {canEdit && (
        <label className="mt-3 flex items-center gap-2 text-sm text-gray-700 dark:text-gray-200">
          <input
            type="checkbox"
            checked={edited.isMilestone === true}
            onChange={(event) => onChange({ isMilestone: event.target.checked })}
            className="h-4 w-4 rounded border-gray-300 text-purple-600 focus:ring-purple-500"
          />
          Mark as Milestone
        </label>
      )}
    </section>
  );
}
