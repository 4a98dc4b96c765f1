/**
 * A panel that can cover the window above a dark backdrop; a click on the backdrop or Escape
 * leaves full screen. The timeline and the mind map share it.
 */
import { useEffect, type ReactNode } from 'react';

export function FullScreenToggle({ fullScreen, onToggle }: { fullScreen: boolean; onToggle: () => void }) {
  const label = fullScreen ? 'Exit full screen' : 'Full screen';
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      aria-pressed={fullScreen}
      onClick={onToggle}
      className="rounded-lg border border-slate-300 px-2 py-1 text-slate-700 hover:bg-slate-100 dark:border-slate-600 dark:text-slate-200 dark:hover:bg-slate-700"
    >
      <svg viewBox="0 0 24 24" width="18" height="18" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" aria-hidden="true">
        <path d={fullScreen ? 'M9 4v5H4M15 4v5h5M9 20v-5H4M15 20v-5h5' : 'M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5'} />
      </svg>
    </button>
  );
}

export function FullScreenPanel({ fullScreen, onExit, label, children }: { fullScreen: boolean; onExit: () => void; label: string; children: ReactNode }) {
  useEffect(() => {
    if (!fullScreen) return;
    const onKey = (event: KeyboardEvent) => {
      // An Escape already handled inside the panel (ending a node edit) leaves full screen alone.
      if (event.key === 'Escape' && !event.defaultPrevented) onExit();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [fullScreen, onExit]);
  const panel = 'rounded-2xl bg-white p-4 shadow sm:p-6 dark:bg-slate-800';
  if (!fullScreen) {
    return (
      <section aria-label={label} className={panel}>
        {children}
      </section>
    );
  }
  return (
    <div className="fixed inset-0 z-50">
      <div data-testid="full-screen-backdrop" className="absolute inset-0 bg-black/70" onClick={onExit} aria-hidden="true" />
      <section aria-label={label} className={`absolute inset-2 overflow-auto sm:inset-6 ${panel}`}>
        {children}
      </section>
    </div>
  );
}
