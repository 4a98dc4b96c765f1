/**
 * Stands in for a workshop tab whose view has not been built yet. `focusOnOpen` moves the focus
 * to it, as the chat will focus its input when asked to.
 */
import { useEffect, useRef, type ReactNode } from 'react';

export interface TabPlaceholderProps {
  name: string;
  focusOnOpen?: boolean;
  children?: ReactNode;
}

export function TabPlaceholder({ name, focusOnOpen = false, children }: TabPlaceholderProps) {
  const section = useRef<HTMLElement>(null);
  useEffect(() => {
    if (focusOnOpen) section.current?.focus();
  }, [focusOnOpen]);
  return (
    <section ref={section} tabIndex={-1} aria-label={name} className="rounded-2xl bg-white p-6 shadow outline-none dark:bg-slate-800">
      <h3 className="text-lg font-semibold text-slate-800 dark:text-slate-100">{name}</h3>
      <p className="mt-1 text-sm text-slate-500 dark:text-slate-400">{`The ${name} view is not built yet.`}</p>
      {children}
    </section>
  );
}
