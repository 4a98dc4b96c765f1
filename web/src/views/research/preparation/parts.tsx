/** Small pieces shared by the execution preparation sections. */
import type { ReactNode } from 'react';
import type { ChipTone } from '../labRules';

const TONES: Record<ChipTone, string> = {
  red: 'bg-red-100 text-red-800 dark:bg-red-900/60 dark:text-red-100',
  yellow: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/60 dark:text-yellow-100',
  green: 'bg-green-100 text-green-800 dark:bg-green-900/60 dark:text-green-100',
  grey: 'bg-gray-100 text-gray-700 dark:bg-gray-700 dark:text-gray-200',
  purple: 'bg-purple-100 text-purple-800 dark:bg-purple-900/60 dark:text-purple-100',
  blue: 'bg-blue-100 text-blue-800 dark:bg-blue-900/60 dark:text-blue-100',
};

export function Chip({ tone, children }: { tone: ChipTone; children: ReactNode }) {
  return <span className={`inline-block rounded-full px-2 py-0.5 text-xs font-medium ${TONES[tone]}`}>{children}</span>;
}

/** The product's mark: a yellow disc with a microphone. */
export function BrandMark({ size = 28 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 48 48" aria-hidden="true" className="shrink-0">
      <circle cx="24" cy="24" r="24" fill="#FBBF24" />
      <rect x="19" y="10" width="10" height="18" rx="5" fill="#000" />
      <path d="M14 23a10 10 0 0 0 20 0" stroke="#000" strokeWidth="2.5" fill="none" />
      <path d="M24 33v5M18 38h12" stroke="#000" strokeWidth="2.5" />
    </svg>
  );
}

export function Panel({ title, children, mark = false }: { title: string; children: ReactNode; mark?: boolean }) {
  return (
    <section className="rounded-xl bg-white p-5 shadow-sm dark:bg-gray-800">
      <div className="mb-4 flex items-start justify-between gap-3">
        <h3 className="text-xl font-bold text-gray-900 dark:text-gray-100">{title}</h3>
        {mark && <BrandMark />}
      </div>
      {children}
    </section>
  );
}

export function Bullets({ items }: { items: readonly string[] }) {
  return (
    <ul className="list-disc space-y-1 pl-5 text-sm text-gray-700 dark:text-gray-300">
      {items.map((item, index) => (
        <li key={index}>{item}</li>
      ))}
    </ul>
  );
}

export const nonEmpty = <T,>(list: readonly T[] | undefined | null): list is readonly T[] => Array.isArray(list) && list.length > 0;
export const SUBHEAD = 'text-sm font-semibold text-gray-900 dark:text-gray-100';
export const TEXT = 'text-sm text-gray-700 dark:text-gray-300';
