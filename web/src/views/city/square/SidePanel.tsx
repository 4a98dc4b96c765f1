/** One box of the square's side column, named by its heading. */
import { useId, type ReactNode } from 'react';

export function SidePanel({ title, children }: { title: string; children: ReactNode }) {
  const headingId = useId();
  return (
    <section aria-labelledby={headingId} className="rounded-2xl bg-white p-5 shadow-md dark:bg-slate-800">
      <h2 id={headingId} className="mb-3 text-lg font-bold text-slate-900 dark:text-white">
        {title}
      </h2>
      {children}
    </section>
  );
}
