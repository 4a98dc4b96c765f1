import { useEffect } from 'react';

/** Longest wait for an idle moment before preloading anyway. */
const IDLE_TIMEOUT_MS = 800;
/** The delay used where the browser has no idle callbacks. */
const NO_IDLE_DELAY_MS = 180;

interface Preloadable {
  preload: () => Promise<void>;
}

/**
 * Fetches the code of the views a person is about to open (the dashboard behind the sign-in
 * view) once the interface is idle, so that opening them does not wait for their chunk and the
 * loading placeholder. `views` must be module-level constants.
 */
export function usePreloadWhenIdle(...views: Preloadable[]): void {
  useEffect(() => {
    const run = () => views.forEach((view) => void view.preload().catch(() => undefined));
    if (typeof window.requestIdleCallback === 'function') {
      const handle = window.requestIdleCallback(run, { timeout: IDLE_TIMEOUT_MS });
      return () => window.cancelIdleCallback(handle);
    }
    const timer = setTimeout(run, NO_IDLE_DELAY_MS);
    return () => clearTimeout(timer);
    // The views are constants; one preload per mount is enough.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
