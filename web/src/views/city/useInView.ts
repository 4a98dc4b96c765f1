import { useEffect, useRef } from 'react';

/**
 * Runs `onInView` whenever `element` comes into view with at least `threshold` of its area, while
 * `active`. The element is passed as state, not a ref, so its mounting starts the watch. The
 * watch is renewed when `renewKey` changes, so an element still in view after a step is reported
 * again.
 */
export function useInView(
  element: Element | null,
  onInView: () => void,
  active: boolean,
  threshold: number,
  renewKey: unknown,
): void {
  const callbackRef = useRef(onInView);
  callbackRef.current = onInView;

  useEffect(() => {
    if (!active || element === null || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) callbackRef.current();
      },
      { threshold },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [element, active, threshold, renewKey]);
}
