import { useDraggable } from '@dnd-kit/core';
import { memo, type KeyboardEvent } from 'react';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { dueDateLabel, isOverdue } from './boardRules';
import { CalendarIcon, ChecklistIcon, StarIcon } from './boardIcons';
import { MemberAvatar } from './MemberAvatar';

const PRIORITY_ACCENT: Record<string, string> = {
  High: 'bg-red-500',
  Medium: 'bg-yellow-400',
  Low: 'bg-green-500',
};

export interface TaskCardBodyProps {
  task: Task;
  /** Its subtasks in `done`, and all of them (0 when it has none). */
  subtasksDone: number;
  subtasksTotal: number;
  membersById: ReadonlyMap<string, UserProfile>;
  /** The viewer's clock, for the overdue colouring; a new value only when the day changes. */
  now: Date;
}

/** What a card shows; drawn both in its column and under the pointer while dragged. */
export const TaskCardBody = memo(function TaskCardBody({ task, subtasksDone, subtasksTotal, membersById, now }: TaskCardBodyProps) {
  const assignees = (task.assigneeIds ?? []).flatMap((id) => {
    const member = membersById.get(id);
    return member === undefined ? [] : [member];
  });
  const due = dueDateLabel(task.dueDate);
  const overdue = isOverdue(task, now);
  return (
    <div
      className={`relative flex overflow-hidden rounded-lg bg-white shadow-sm dark:bg-slate-800 ${
        task.needsHelp === true ? 'ring-2 ring-yellow-400' : 'ring-1 ring-gray-200 dark:ring-slate-700'
      }`}
    >
      <span aria-hidden="true" className={`w-1.5 shrink-0 ${PRIORITY_ACCENT[task.priority] ?? 'bg-gray-400'}`} />
      <div className="min-w-0 flex-1 p-3">
        {task.isMilestone === true && (
          <span title="Milestone" className="absolute top-2 right-2 text-purple-500">
            <StarIcon />
          </span>
        )}
        <p className={`text-sm break-words whitespace-pre-line text-gray-800 dark:text-gray-100 ${task.isMilestone === true ? 'pr-5' : ''}`}>
          {task.description}
        </p>
        <div className="mt-2 flex min-h-6 items-center justify-between gap-2">
          <div className="flex items-center gap-3 text-xs text-gray-500 dark:text-gray-400">
            {subtasksTotal > 0 && (
              <span className="flex items-center gap-1" title={`${subtasksDone} of ${subtasksTotal} subtasks complete`}>
                <ChecklistIcon className="h-3.5 w-3.5" />
                {subtasksDone}/{subtasksTotal}
              </span>
            )}
            {due !== '' && (
              <span
                className={`flex items-center gap-1 ${overdue ? 'font-bold text-red-600 dark:text-red-400' : ''}`}
                title={`Due ${due}`}
                data-overdue={overdue ? 'true' : undefined}
              >
                <CalendarIcon className="h-3.5 w-3.5" />
                {due}
              </span>
            )}
          </div>
          {assignees.length > 0 && (
            <div className="flex -space-x-2">
              {assignees.map((member) => (
                <MemberAvatar key={member.id} member={member} />
              ))}
            </div>
          )}
        </div>
      </div>
    </div>
  );
});

export interface TaskCardProps extends TaskCardBodyProps {
  onSelect: (task: Task) => void;
}

/**
 * A card that can be dragged to another column. The pointer lifts it after a short movement, so a
 * plain click still opens it; from the keyboard, Enter opens it and Space picks it up.
 */
export const TaskCard = memo(function TaskCard({ onSelect, ...body }: TaskCardProps) {
  const { task } = body;
  const { attributes, listeners, setNodeRef, isDragging } = useDraggable({ id: task.id });
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Enter' && !isDragging) {
      event.preventDefault();
      onSelect(task);
      return;
    }
    listeners?.onKeyDown?.(event);
  };
  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      onKeyDown={onKeyDown}
      onClick={() => onSelect(task)}
      aria-roledescription="task card"
      data-testid="task-card"
      data-task-id={task.id}
      className={`board-card cursor-grab rounded-lg transition-opacity focus-visible:ring-2 focus-visible:ring-cyan-500 focus-visible:outline-none ${
        isDragging ? 'opacity-40' : ''
      }`}
    >
      <TaskCardBody {...body} />
    </div>
  );
});
