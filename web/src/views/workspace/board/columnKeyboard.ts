/**
 * Keyboard moves for the board: with a card picked up (Space), the arrow keys jump it to the
 * next or previous column (right/down forward, left/up back) instead of nudging it by pixels.
 */
import type { KeyboardCoordinateGetter, UniqueIdentifier } from '@dnd-kit/core';
import type { TaskStatus } from '../../../core/vocabulary.generated';
import { BOARD_STATUSES } from './boardRules';

const FORWARD = new Set(['ArrowRight', 'ArrowDown']);
const BACK = new Set(['ArrowLeft', 'ArrowUp']);
/** Where the lifted card lands inside the target column, clear of its header. */
const INSET = { x: 12, y: 44 };

/** The column a status is one step from; null past either end. */
export function neighbourColumn(from: TaskStatus, step: 1 | -1): TaskStatus | null {
  const index = BOARD_STATUSES.indexOf(from) + step;
  return index >= 0 && index < BOARD_STATUSES.length ? BOARD_STATUSES[index] : null;
}

/** @param statusOf the column a card starts in, by its draggable id */
export function columnKeyboardCoordinates(statusOf: (id: UniqueIdentifier) => TaskStatus | undefined): KeyboardCoordinateGetter {
  return (event, { active, currentCoordinates, context }) => {
    const step = FORWARD.has(event.code) ? 1 : BACK.has(event.code) ? -1 : 0;
    if (step === 0) return undefined;
    event.preventDefault();
    const overId = context.over?.id;
    const current = (typeof overId === 'string' && (BOARD_STATUSES as readonly string[]).includes(overId)
      ? overId
      : statusOf(active)) as TaskStatus | undefined;
    if (current === undefined) return currentCoordinates;
    const target = neighbourColumn(current, step);
    const rect = target === null ? undefined : context.droppableRects.get(target);
    if (rect === undefined) return currentCoordinates;
    return { x: rect.left + INSET.x, y: rect.top + INSET.y };
  };
}
