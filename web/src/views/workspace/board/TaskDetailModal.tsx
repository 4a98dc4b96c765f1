/**
 * One task with its subtasks. Editors change or delete it; a team member not yet assigned can take
 * it. Edits go to a copy taken when the dialog opens (or is handed another task) and are written
 * only by "Save Changes"; the subtask list follows the live task list meanwhile.
 */
import { useState } from 'react';
import type { Task, TaskUpdate } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { ConfirmModal } from '../../frame/ConfirmModal';
import { Modal } from '../../frame/Modal';
import { SubtaskList } from './SubtaskList';
import { TaskAssigneesPanel } from './TaskAssigneesPanel';
import { TaskPropertiesPanel } from './TaskPropertiesPanel';
import { buildTaskUpdate, editableCopy, type EditableTask } from './taskDetailRules';

export interface TaskDetailModalProps {
  isOpen: boolean;
  onClose: () => void;
  task: Task | null;
  /** The tasks whose `parentId` is this task's id, live. */
  subtasks: Task[];
  teamMembers: UserProfile[];
  currentUserId: string | null | undefined;
  /** The viewer may edit and delete (Idea Contributor, editor or administrator). */
  canEdit: boolean;
  /** The viewer is the Idea Contributor or an executor of the idea. */
  isCurrentUserOnTeam: boolean;
  onUpdateTask: (taskId: string, fields: TaskUpdate) => Promise<unknown> | void;
  onDeleteTask: (taskId: string) => Promise<unknown> | void;
  onTakeTask: (taskId: string) => Promise<unknown> | void;
}

export const DELETE_TASK_QUESTION =
  'Are you sure you want to delete this task and all its subtasks? This action cannot be undone.';

const FIELD =
  'w-full rounded-lg border border-gray-300 bg-white p-2 text-sm text-gray-800 focus:border-cyan-500 focus:ring-1 focus:ring-cyan-500 focus:outline-none read-only:bg-gray-50 dark:border-slate-600 dark:bg-slate-900 dark:text-gray-100 dark:read-only:bg-slate-900/60';
const LABEL = 'mb-1 block text-sm font-medium text-gray-700 dark:text-gray-300';
const SECONDARY =
  'rounded-lg border border-gray-300 px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-100 disabled:opacity-50 dark:border-slate-600 dark:text-gray-200 dark:hover:bg-slate-700';

export function TaskDetailModal({
  isOpen,
  onClose,
  task,
  subtasks,
  teamMembers,
  currentUserId,
  canEdit,
  isCurrentUserOnTeam,
  onUpdateTask,
  onDeleteTask,
  onTakeTask,
}: TaskDetailModalProps) {
  const [edited, setEdited] = useState<EditableTask | null>(null);
  const [copiedFrom, setCopiedFrom] = useState<string | null>(null);
  const [isSaving, setIsSaving] = useState(false);
  const [isDeleting, setIsDeleting] = useState(false);
  const [isConfirmingDelete, setIsConfirmingDelete] = useState(false);

  // Copy the task when the dialog opens or is handed another one; later deliveries of the same
  // task do not overwrite the viewer's edits.
  const copyKey = isOpen && task !== null ? task.id : null;
  if (copyKey !== copiedFrom) {
    setCopiedFrom(copyKey);
    setEdited(copyKey === null || task === null ? null : editableCopy(task));
  }

  if (!isOpen || task === null || edited === null) return null;

  const change = (fields: Partial<EditableTask>) => setEdited({ ...edited, ...fields });
  const canTake = isCurrentUserOnTeam && !!currentUserId && !edited.assigneeIds.includes(currentUserId);
  const busy = isSaving || isDeleting;

  const take = () => {
    void onTakeTask(task.id);
    onClose();
  };

  const save = async () => {
    setIsSaving(true);
    try {
      await onUpdateTask(task.id, buildTaskUpdate(edited));
    } finally {
      setIsSaving(false);
      onClose();
    }
  };

  const remove = async () => {
    setIsConfirmingDelete(false);
    setIsDeleting(true);
    try {
      await onDeleteTask(task.id);
    } finally {
      setIsDeleting(false);
      onClose();
    }
  };

  return (
    <>
      <Modal isOpen onClose={isConfirmingDelete ? () => setIsConfirmingDelete(false) : onClose} maxWidth="max-w-4xl">
        <div className="flex max-h-[calc(100vh-5rem)] flex-col">
          <header className="border-b border-gray-200 pb-3 dark:border-slate-700">
            <p className="font-mono text-xs text-gray-400 dark:text-gray-500">Task ID: {task.id.slice(0, 6)}...</p>
            <h2 className="text-xl font-semibold text-gray-900 dark:text-white">Task Details</h2>
          </header>

          <div className="-mx-1 flex-1 overflow-y-auto px-1 py-4">
            <div className="grid gap-5 md:grid-cols-[minmax(0,1fr)_16rem]">
              <div className="min-w-0 space-y-4">
                <div>
                  <label htmlFor="task-title" className={LABEL}>
                    Title
                  </label>
                  <textarea
                    id="task-title"
                    rows={2}
                    value={edited.description}
                    readOnly={!canEdit}
                    onChange={(event) => change({ description: event.target.value })}
                    className={`${FIELD} resize-none`}
                  />
                </div>
                <div>
                  <label htmlFor="task-details" className={LABEL}>
                    Details (Optional)
                  </label>
                  <textarea
                    id="task-details"
                    rows={5}
                    value={edited.details ?? ''}
                    readOnly={!canEdit}
                    placeholder="Add more context, links, or instructions here."
                    onChange={(event) => change({ details: event.target.value })}
                    className={`${FIELD} resize-y`}
                  />
                </div>
                <SubtaskList subtasks={subtasks} />
              </div>

              <div className="space-y-4">
                <TaskPropertiesPanel edited={edited} canEdit={canEdit} onChange={change} />
                <TaskAssigneesPanel
                  assigneeIds={edited.assigneeIds}
                  teamMembers={teamMembers}
                  canEdit={canEdit}
                  canTake={canTake}
                  onTake={take}
                  onChange={(assigneeIds) => change({ assigneeIds })}
                />
              </div>
            </div>
          </div>

          <footer className="flex flex-wrap items-center gap-3 border-t border-gray-200 pt-4 dark:border-slate-700">
            {canEdit ? (
              <>
                <button
                  type="button"
                  onClick={() => setIsConfirmingDelete(true)}
                  disabled={busy}
                  className="rounded-lg px-4 py-2 text-sm font-medium text-red-600 hover:bg-red-50 disabled:opacity-50 dark:text-red-400 dark:hover:bg-red-950/40"
                >
                  {isDeleting ? 'Deleting...' : 'Delete'}
                </button>
                <div className="ml-auto flex gap-3">
                  <button type="button" onClick={onClose} disabled={isSaving} className={SECONDARY}>
                    Cancel
                  </button>
                  <button
                    type="button"
                    onClick={() => void save()}
                    disabled={isSaving}
                    className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white hover:bg-cyan-700 disabled:opacity-50"
                  >
                    {isSaving ? 'Saving...' : 'Save Changes'}
                  </button>
                </div>
              </>
            ) : (
              <button type="button" onClick={onClose} className={`${SECONDARY} ml-auto`}>
                Close
              </button>
            )}
          </footer>
        </div>
      </Modal>
      <ConfirmModal
        isOpen={isConfirmingDelete}
        onClose={() => setIsConfirmingDelete(false)}
        onConfirm={() => void remove()}
        title="Delete Task"
        message={DELETE_TASK_QUESTION}
        confirmText="Delete"
        confirmColor="red"
      />
    </>
  );
}
