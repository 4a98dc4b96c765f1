import type { DemoAccount } from './demoAccount';

export interface QuickDemoPanelProps {
  account: DemoAccount;
  disabled: boolean;
  onUse: () => void;
}

/** One button that signs in to the deployment's demo Idea Contributor account. */
export function QuickDemoPanel({ account, disabled, onUse }: QuickDemoPanelProps) {
  return (
    <section
      aria-label="Quick Demo"
      className="rounded-lg border border-dashed border-cyan-300 bg-cyan-50/60 p-3 dark:border-cyan-700 dark:bg-cyan-900/20"
    >
      <p className="text-xs font-semibold text-gray-700 dark:text-gray-200">Quick Demo (click to use):</p>
      <button
        type="button"
        onClick={onUse}
        disabled={disabled}
        className="mt-2 w-full rounded-md bg-white px-3 py-2 text-sm font-medium text-cyan-700 shadow-sm ring-1 ring-cyan-200 transition hover:bg-cyan-100 disabled:cursor-not-allowed disabled:opacity-60 dark:bg-gray-700 dark:text-cyan-300 dark:ring-cyan-800 dark:hover:bg-gray-600"
      >
        {account.displayName} (IC)
      </button>
      <p className="mt-1 text-center text-xs text-gray-500 dark:text-gray-400">Password: {account.password}</p>
    </section>
  );
}
