/**
 * Scrolls the column list under a dragged card, or else the page, while the pointer rests near
 * its top or bottom edge. The drag library's own scrolling is switched off: when the pointer
 * passes from the card's list to a column as drop target, it can measure one scroll container
 * and scroll another, and then carries the page to the top by itself in the middle of a drag.
 */
import { useDndMonitor } from '@dnd-kit/core';
import { useCallback, useEffect, useRef } from 'react';

/** Marks a list whose content scrolls while a card is dragged near its edges. */
const DRAG_SCROLL_ATTRIBUTE = 'data-drag-scroll';

const EDGE_PX = 56;
const MAX_STEP_PX = 18;

/** Pixels to scroll this frame for a pointer at `pointer` in a box from `start` to `end` (negative: up). */
export function edgeStep(pointer: number, start: number, end: number): number {
  const zone = Math.min(EDGE_PX, (end - start) / 4);
  if (zone <= 0) return 0;
  if (pointer < start + zone) return -MAX_STEP_PX * Math.min(1, (start + zone - pointer) / zone);
  if (pointer > end - zone) return MAX_STEP_PX * Math.min(1, (pointer - (end - zone)) / zone);
  return 0;
}

function listUnder(x: number, y: number): HTMLElement | null {
  for (const element of document.querySelectorAll<HTMLElement>(`[${DRAG_SCROLL_ATTRIBUTE}]`)) {
    const box = element.getBoundingClientRect();
    if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return element;
  }
  return null;
}

/** Scrolls `list` by the edge step when it can move that way; tells whether it moved. */
function scrollList(list: HTMLElement, y: number): boolean {
  const box = list.getBoundingClientRect();
  const step = edgeStep(y, box.top, box.bottom);
  const canMove = step < 0 ? list.scrollTop > 0 : list.scrollTop + list.clientHeight < list.scrollHeight;
  if (step === 0 || !canMove) return false;
  list.scrollTop += step;
  return true;
}

/** Rendered inside the board's drag context; draws nothing. */
export function DragEdgeScroll() {
  const pointer = useRef<{ x: number; y: number } | null>(null);
  const frame = useRef<number | null>(null);

  const onPointerMove = useCallback((event: PointerEvent) => {
    pointer.current = { x: event.clientX, y: event.clientY };
  }, []);

  const tick = useCallback(() => {
    const at = pointer.current;
    if (at === null) return;
    const list = listUnder(at.x, at.y);
    if (list === null || !scrollList(list, at.y)) {
      const step = edgeStep(at.y, 0, window.innerHeight);
      if (step !== 0) window.scrollBy(0, step);
    }
    frame.current = requestAnimationFrame(tick);
  }, []);

  const stop = useCallback(() => {
    pointer.current = null;
    window.removeEventListener('pointermove', onPointerMove, true);
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    frame.current = null;
  }, [onPointerMove]);

  useDndMonitor({
    // Keyboard drags scroll the focused card into view themselves.
    onDragStart: ({ activatorEvent }) => {
      if (!(activatorEvent instanceof MouseEvent)) return;
      pointer.current = { x: activatorEvent.clientX, y: activatorEvent.clientY };
      window.addEventListener('pointermove', onPointerMove, true);
      frame.current = requestAnimationFrame(tick);
    },
    onDragEnd: stop,
    onDragCancel: stop,
  });
  useEffect(() => stop, [stop]);

  return null;
}
