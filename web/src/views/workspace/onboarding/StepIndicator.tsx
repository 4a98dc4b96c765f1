import { STEP_TITLES, type WizardStep } from './executorForm';

/** The three steps across the top: a number, or ✓ once passed; the current one highlighted. */
export function StepIndicator({ current }: { current: WizardStep }) {
  return (
    <ol className="mb-8 flex items-center justify-between gap-2">
      {([1, 2, 3] as const).map((step) => {
        const passed = step < current;
        const active = step === current;
        return (
          <li key={step} className="flex flex-1 flex-col items-center gap-1" aria-current={active ? 'step' : undefined}>
            <span
              className={`flex h-9 w-9 items-center justify-center rounded-full text-sm font-bold ${
                active
                  ? 'bg-indigo-600 text-white ring-4 ring-indigo-200 dark:ring-indigo-900'
                  : passed
                    ? 'bg-green-500 text-white'
                    : 'bg-gray-200 text-gray-600 dark:bg-gray-700 dark:text-gray-300'
              }`}
            >
              {passed ? '✓' : step}
            </span>
            <span className={`text-xs ${active ? 'font-semibold text-indigo-700 dark:text-indigo-300' : 'text-gray-500 dark:text-gray-400'}`}>
              {STEP_TITLES[step]}
            </span>
          </li>
        );
      })}
    </ol>
  );
}
