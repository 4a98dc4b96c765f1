import { ANALYSIS_STEPS } from './analysisProgress';
import { useAnalysisProgress } from './useAnalysisProgress';

/** A timed picture of the analysis while the view is busy; it does not follow the real request. */
export function AnalysisProgressOverlay({ active }: { active: boolean }) {
  const progress = useAnalysisProgress(active);
  if (!active) return null;
  const step = ANALYSIS_STEPS[progress.stepIndex];
  const percent = Math.round(progress.shown);
  return (
    <div
      role="status"
      aria-live="polite"
      data-testid="analysis-overlay"
      className="fixed inset-0 z-40 flex items-center justify-center bg-black/60 p-4 backdrop-blur-sm"
    >
      <div className="w-full max-w-md rounded-2xl bg-white p-8 text-center shadow-2xl dark:bg-gray-800">
        <div className="text-5xl" aria-hidden="true">
          {step.icon}
        </div>
        <h2 className="mt-4 text-xl font-bold text-gray-900 dark:text-white">{progress.almostDone ? 'Almost done!' : step.label}</h2>
        <p className="mt-2 text-sm text-gray-600 dark:text-gray-300">
          {progress.almostDone
            ? 'Preparing your comprehensive analysis report...'
            : 'Our AI analyst is crafting your comprehensive execution blueprint...'}
        </p>
        <div className="mt-6">
          <div className="flex justify-between text-xs text-gray-500 dark:text-gray-400">
            <span>Progress</span>
            <span>{`${percent}%`}</span>
          </div>
          <div className="mt-1 h-2 w-full overflow-hidden rounded-full bg-gray-200 dark:bg-gray-700">
            <div className="h-full rounded-full bg-cyan-500 transition-all" style={{ width: `${percent}%` }} />
          </div>
        </div>
        <div className="mt-4 flex justify-center gap-2" aria-hidden="true">
          {ANALYSIS_STEPS.map((entry, index) => (
            <span
              key={entry.label}
              className={`h-2.5 w-2.5 rounded-full ${
                index < progress.stepIndex ? 'bg-cyan-500' : index === progress.stepIndex ? 'animate-pulse bg-cyan-400' : 'bg-gray-300 dark:bg-gray-600'
              }`}
            />
          ))}
        </div>
        <p className="mt-6 text-xs text-amber-700 dark:text-amber-300">⚠️ Please keep this page open while the analysis completes</p>
      </div>
    </div>
  );
}
