/**
 * A view loaded on first use, like `lazy`, that can also be fetched ahead of time. Once its code
 * is in, a newly placed view renders it directly instead of suspending: a Suspense fallback that
 * shows even for a moment holds the content back (React paces fallback-to-content reveals), so a
 * preloaded view that still suspended would gain nothing.
 */
import { createElement, lazy, useState, type ComponentType } from 'react';

type Module<P> = { default: ComponentType<P> };

export type PreloadableView<P extends object> = ComponentType<P> & {
  /** Fetches the view's code; failures are left to the first render, which tries again. */
  preload: () => Promise<void>;
};

export function preloadableView<P extends object>(load: () => Promise<Module<P>>): PreloadableView<P> {
  let loaded: ComponentType<P> | null = null;
  let pending: Promise<Module<P>> | null = null;
  const fetchModule = () =>
    (pending ??= load().then(
      (module) => {
        loaded = module.default;
        return module;
      },
      (error: unknown) => {
        pending = null;
        throw error;
      },
    ));
  const Lazy = lazy(fetchModule);

  function View(props: P) {
    // Chosen once per placement: switching from the lazy wrapper to the loaded component on a
    // later render would remount the view and lose its state.
    const [Component] = useState<ComponentType<P>>(() => loaded ?? Lazy);
    return createElement(Component, props);
  }
  View.preload = () => fetchModule().then(
    () => undefined,
    () => undefined,
  );
  return View;
}
