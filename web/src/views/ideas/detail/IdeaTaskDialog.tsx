/**
 * The task detail dialog on the idea page, the same one the workshop opens. The task is chosen by
 * the address parameter `task` (a task id, as in "/idea/:ideaId?task=..."); closing, saving or
 * deleting removes the parameter, replacing the history entry. Only tasks the viewer can read are
 * found, so outsiders never see the dialog.
 */
import { useCallback } from 'react';
import { useSearchParams } from 'react-router-dom';
import { useToast } from '../../../core/toast/ToastContext';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { TaskDialogHost } from '../../workspace/workshop/TaskDialogHost';
import { useTaskHandlers } from '../../workspace/workshop/useTaskHandlers';

export interface IdeaTaskDialogProps {
  ideaId: string;
  tasks: Task[];
  teamMembers: UserProfile[];
  viewerId: string;
  canEdit: boolean;
  onTeam: boolean;
}

export function IdeaTaskDialog({ ideaId, tasks, teamMembers, viewerId, canEdit, onTeam }: IdeaTaskDialogProps) {
  const { addToast } = useToast();
  const [searchParams, setSearchParams] = useSearchParams();
  const chosenId = searchParams.get('task');
  const chosen = chosenId === null ? null : (tasks.find((task) => task.id === chosenId) ?? null);
  const close = useCallback(() => {
    setSearchParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.delete('task');
        return next;
      },
      { replace: true },
    );
  }, [setSearchParams]);
  const handlers = useTaskHandlers({ component: 'IdeaDetailPage', ideaId, viewerId: viewerId === '' ? null : viewerId, addToast, clearSelection: close });
  return (
    <TaskDialogHost
      task={chosen}
      tasks={tasks}
      teamMembers={teamMembers}
      viewerId={viewerId}
      canEdit={canEdit}
      onTeam={onTeam}
      handlers={handlers}
      onClose={close}
    />
  );
}
