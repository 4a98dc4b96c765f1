/**
 * The roadmap's steps, each with a button that turns it into tasks on the board. Stands in the
 * Timeline tab until the timeline view takes over this job.
 */
import type { RoadmapStep } from '../../../core/types/aiReport';

export interface RoadmapStepListProps {
  roadmap: RoadmapStep[];
  generatingIndex: number | null;
  onGenerateTasks: (step: RoadmapStep, index: number) => void;
}

export function RoadmapStepList({ roadmap, generatingIndex, onGenerateTasks }: RoadmapStepListProps) {
  if (roadmap.length === 0) return <p className="mt-4 text-sm text-slate-500 dark:text-slate-400">The idea has no roadmap yet.</p>;
  return (
    <ol className="mt-4 space-y-3" aria-label="Roadmap steps">
      {roadmap.map((step, index) => (
        <li
          key={`${index}-${step.action}`}
          className="flex flex-col gap-3 rounded-xl border border-slate-200 p-4 sm:flex-row sm:items-center dark:border-slate-600"
        >
          <div className="min-w-0 flex-1">
            <p className="font-semibold break-words text-slate-900 dark:text-white">{`${index + 1}. ${step.action}`}</p>
            {step.deliverable !== '' && <p className="mt-1 text-sm break-words text-slate-600 dark:text-slate-300">{step.deliverable}</p>}
          </div>
          <button
            type="button"
            onClick={() => onGenerateTasks(step, index)}
            disabled={generatingIndex !== null}
            aria-busy={generatingIndex === index}
            className="shrink-0 rounded-lg bg-cyan-600 px-4 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:cursor-not-allowed disabled:opacity-60"
          >
            {generatingIndex === index ? 'Generating...' : 'Generate tasks'}
          </button>
        </li>
      ))}
    </ol>
  );
}
