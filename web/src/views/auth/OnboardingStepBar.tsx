import { ONBOARDING_STEPS } from './onboardingPlan';

/** The four steps: done ones green with a tick, the current one a glowing cyan circle, later ones grey. */
export function OnboardingStepBar({ current }: { current: number }) {
  return (
    <ol className="flex items-start justify-between gap-2" aria-label="Onboarding steps">
      {ONBOARDING_STEPS.map((label, index) => {
        const done = index < current;
        const active = index === current;
        const circle = done
          ? 'bg-green-500 text-white'
          : active
            ? 'bg-cyan-500 text-white shadow-[0_0_15px_rgba(6,182,212,0.8)] ring-4 ring-cyan-300/50'
            : 'bg-gray-300 text-gray-600 dark:bg-gray-700 dark:text-gray-400';
        return (
          <li key={label} className="flex flex-1 flex-col items-center text-center" aria-current={active ? 'step' : undefined}>
            <span className={`flex h-10 w-10 items-center justify-center rounded-full font-bold transition ${circle}`}>
              {done ? '✓' : index + 1}
            </span>
            <span
              className={`mt-2 text-xs font-medium ${active ? 'text-cyan-600 dark:text-cyan-400' : 'text-gray-500 dark:text-gray-400'}`}
            >
              {label}
            </span>
          </li>
        );
      })}
    </ol>
  );
}
