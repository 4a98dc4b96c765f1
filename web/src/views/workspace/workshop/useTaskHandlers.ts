/**
 * The task handlers behind the board and the task dialog: each calls one task operation, reports
 * a failure under the hosting view's name and tells the user the outcome in one toast. None of
 * them rethrows, so the board and the dialog never see a failure. Shared by the workshop and the
 * idea page, which open the same dialog.
 */
import { useCallback, useMemo } from 'react';
import { reportError } from '../../../core/errorReporting';
import { assignTask, createTask, deleteTask, updateTask, updateTaskStatus } from '../../../core/services/taskService';
import type { ToastType } from '../../../core/toast/ToastContext';
import type { TaskUpdate } from '../../../core/types/task';
import type { TaskPriority, TaskStatus } from '../../../core/vocabulary.generated';

export interface TaskHandlers {
  /** Answers whether the move was written, so the board can put a refused card back at once. */
  handleUpdateTaskStatus: (taskId: string, status: TaskStatus) => Promise<boolean>;
  handleTakeTask: (taskId: string) => Promise<void>;
  handleQuickAddTask: (description: string, priority?: TaskPriority) => Promise<void>;
  handleUpdateTask: (taskId: string, fields: TaskUpdate) => Promise<void>;
  handleDeleteTask: (taskId: string) => Promise<void>;
}

export interface TaskHandlerOptions {
  /** The hosting view, as errors are reported ("TeamWorkshopPage", "IdeaDetailPage"). */
  component: string;
  ideaId: string | null;
  viewerId: string | null;
  addToast: (message: string, type: ToastType) => void;
  /** Clears the dialog's task after a save or a delete. */
  clearSelection: () => void;
}

export function useTaskHandlers({ component, ideaId, viewerId, addToast, clearSelection }: TaskHandlerOptions): TaskHandlers {
  const fail = useCallback(
    (error: unknown, fn: string, message: string, context: Record<string, unknown>) => {
      reportError(error, { component, function: fn, context });
      addToast(message, 'error');
    },
    [component, addToast],
  );

  const handleUpdateTaskStatus = useCallback(
    async (taskId: string, status: TaskStatus) => {
      try {
        await updateTaskStatus(taskId, status);
        return true;
      } catch (error) {
        fail(error, 'handleUpdateTaskStatus', 'Failed to update task status.', { taskId, status });
        return false;
      }
    },
    [fail],
  );

  const handleTakeTask = useCallback(
    async (taskId: string) => {
      if (viewerId === null) return;
      try {
        await assignTask(taskId, viewerId, viewerId);
        addToast('Task assigned to you!', 'success');
      } catch (error) {
        fail(error, 'handleTakeTask', 'Failed to assign task.', { taskId });
      }
    },
    [viewerId, addToast, fail],
  );

  const handleQuickAddTask = useCallback(
    async (description: string, priority?: TaskPriority) => {
      if (ideaId === null || viewerId === null) return;
      try {
        await createTask({ ideaId, description, status: 'todo', assigneeIds: [], priority: priority ?? 'Medium' });
        addToast('Task created!', 'success');
      } catch (error) {
        fail(error, 'handleQuickAddTask', 'Failed to create task.', { ideaId });
      }
    },
    [ideaId, viewerId, addToast, fail],
  );

  const handleUpdateTask = useCallback(
    async (taskId: string, fields: TaskUpdate) => {
      try {
        await updateTask(taskId, fields);
        clearSelection();
        addToast('Task updated!', 'success');
      } catch (error) {
        fail(error, 'handleUpdateTask', 'Failed to update task.', { taskId });
      }
    },
    [addToast, clearSelection, fail],
  );

  const handleDeleteTask = useCallback(
    async (taskId: string) => {
      try {
        await deleteTask(taskId);
        clearSelection();
        addToast('Task deleted.', 'info');
      } catch (error) {
        fail(error, 'handleDeleteTask', 'Failed to delete task.', { taskId });
      }
    },
    [addToast, clearSelection, fail],
  );

  return useMemo(
    () => ({ handleUpdateTaskStatus, handleTakeTask, handleQuickAddTask, handleUpdateTask, handleDeleteTask }),
    [handleUpdateTaskStatus, handleTakeTask, handleQuickAddTask, handleUpdateTask, handleDeleteTask],
  );
}
