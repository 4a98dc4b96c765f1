/**
 * The task detail dialog wired to the task handlers, for any view that opens it (the workshop,
 * the idea page). The dialog's module loads on first use; the subtask list follows the live
 * task list while the dialog is open.
 */
import { lazy, Suspense, useMemo } from 'react';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import type { TaskHandlers } from './useTaskHandlers';

const TaskDetailModal = lazy(() => import('../board/TaskDetailModal').then((module) => ({ default: module.TaskDetailModal })));

export interface TaskDialogHostProps {
  /** The chosen task; nothing is shown without one. */
  task: Task | null;
  /** Every task of the idea, for the live subtask list. */
  tasks: Task[];
  teamMembers: UserProfile[];
  viewerId: string;
  canEdit: boolean;
  onTeam: boolean;
  handlers: Pick<TaskHandlers, 'handleUpdateTask' | 'handleDeleteTask' | 'handleTakeTask'>;
  onClose: () => void;
}

export function TaskDialogHost({ task, tasks, teamMembers, viewerId, canEdit, onTeam, handlers, onClose }: TaskDialogHostProps) {
  const taskId = task?.id ?? null;
  const subtasks = useMemo(() => (taskId === null ? [] : tasks.filter((entry) => entry.parentId === taskId)), [tasks, taskId]);
  if (task === null) return null;
  return (
    <Suspense fallback={null}>
      <TaskDetailModal
        isOpen
        onClose={onClose}
        task={task}
        subtasks={subtasks}
        teamMembers={teamMembers}
        currentUserId={viewerId}
        canEdit={canEdit}
        isCurrentUserOnTeam={onTeam}
        onUpdateTask={handlers.handleUpdateTask}
        onDeleteTask={handlers.handleDeleteTask}
        onTakeTask={handlers.handleTakeTask}
      />
    </Suspense>
  );
}
