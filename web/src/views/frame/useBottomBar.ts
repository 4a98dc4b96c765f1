import { useLayoutEffect, type RefObject } from 'react';

/** The CSS variable holding the height of a bar fixed to the window's bottom edge (0 without one). */
export const BOTTOM_BAR_VARIABLE = '--bottom-bar-height';

/**
 * Publishes the height of a bar fixed to the bottom of the window while it is shown, so that
 * other fixed controls (the scroll-to-top button) sit above it instead of covering its buttons.
 */
export function useBottomBar(bar: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const element = bar.current;
    if (element === null) return undefined;
    const root = document.documentElement;
    const publish = () => root.style.setProperty(BOTTOM_BAR_VARIABLE, `${element.offsetHeight}px`);
    publish();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(publish);
    observer?.observe(element);
    return () => {
      observer?.disconnect();
      root.style.removeProperty(BOTTOM_BAR_VARIABLE);
    };
  }, [bar]);
}
