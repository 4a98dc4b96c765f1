import { useDroppable } from '@dnd-kit/core';
import type { ReactNode } from 'react';
import type { Task } from '../../../core/types/task';
import type { TaskStatus } from '../../../core/vocabulary.generated';
import { CircleIcon, DoneIcon, ProgressIcon } from './boardIcons';
import { useRevealedCards } from './useRevealedCards';

export const COLUMN_TITLES: Record<TaskStatus, string> = { todo: 'To Do', doing: 'Doing', done: 'Done' };

const COLUMN_ICONS: Record<TaskStatus, ReactNode> = {
  todo: <CircleIcon className="h-4 w-4 text-gray-400" />,
  doing: <ProgressIcon className="h-4 w-4 text-blue-500" />,
  done: <DoneIcon className="h-4 w-4 text-green-500" />,
};

export interface BoardColumnProps {
  status: TaskStatus;
  cards: readonly Task[];
  renderCard: (task: Task) => ReactNode;
  /** A card drawn even beyond the cards revealed so far: the one the viewer just dropped here. */
  pinnedId?: string | null;
  /** Drawn under the cards (the To Do column's quick add). */
  footer?: ReactNode;
}

/** One status column; a card dropped on it moves to its status. */
export function BoardColumn({ status, cards, renderCard, pinnedId = null, footer }: BoardColumnProps) {
  const { setNodeRef, isOver } = useDroppable({ id: status });
  const { shown, hasMore, scrollRef, sentinelRef } = useRevealedCards(cards.length);
  const drawn = hasMore ? cards.filter((task, index) => index < shown || task.id === pinnedId) : cards;
  return (
    <section
      ref={setNodeRef}
      aria-label={COLUMN_TITLES[status]}
      data-testid={`column-${status}`}
      data-drag-target={isOver ? 'true' : undefined}
      className={`flex min-w-0 flex-col rounded-xl border-2 bg-gray-50 p-3 transition-colors dark:bg-slate-900/60 ${
        isOver ? 'border-dashed border-cyan-500 bg-cyan-50/60 dark:bg-cyan-950/30' : 'border-transparent'
      }`}
    >
      <header className="mb-3 flex items-center gap-2 px-1">
        {COLUMN_ICONS[status]}
        <h3 className="text-sm font-semibold text-gray-700 dark:text-gray-200">{COLUMN_TITLES[status]}</h3>
        <span className="ml-auto rounded-full bg-gray-200 px-2 py-0.5 text-xs font-medium text-gray-600 dark:bg-slate-700 dark:text-gray-300">
          {cards.length}
        </span>
      </header>
      <div ref={scrollRef} data-drag-scroll className="-mx-1 flex max-h-[65vh] min-h-16 flex-col gap-2 overflow-y-auto px-1 py-1">
        {cards.length === 0 && !isOver ? (
          <p className="py-6 text-center text-sm text-gray-400 dark:text-gray-500">No tasks here.</p>
        ) : (
          drawn.map(renderCard)
        )}
        {hasMore && <div ref={sentinelRef} aria-hidden="true" className="h-px shrink-0" />}
      </div>
      {footer}
    </section>
  );
}
