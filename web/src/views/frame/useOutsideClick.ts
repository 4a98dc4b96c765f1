import { useEffect, useRef, type RefObject } from 'react';

/**
 * Calls `onOutside` when the mouse is pressed outside `ref`'s element, while `active`.
 * The latest `onOutside` is used, so it need not be memoized.
 */
export function useOutsideClick(ref: RefObject<HTMLElement | null>, onOutside: () => void, active: boolean): void {
  const handler = useRef(onOutside);
  handler.current = onOutside;
  useEffect(() => {
    if (!active) return;
    const listener = (event: MouseEvent) => {
      const element = ref.current;
      if (element !== null && event.target instanceof Node && !element.contains(event.target)) handler.current();
    };
    document.addEventListener('mousedown', listener);
    return () => document.removeEventListener('mousedown', listener);
  }, [ref, active]);
}
