/**
 * The Idea Contributor's execution plan as a column of numbered phase cards, each with its steps.
 * The left border colour cycles through six colours by phase number.
 */
import type { ICPlan } from '../../../core/types/idea';

const BORDERS = ['border-cyan-500', 'border-green-500', 'border-purple-500', 'border-yellow-500', 'border-pink-500', 'border-indigo-500'] as const;

export const phaseBorder = (index: number) => BORDERS[index % BORDERS.length];

export function PlanFlowchart({ plan }: { plan: Pick<ICPlan, 'phases'> }) {
  const phases = plan.phases ?? [];
  if (phases.length === 0) return <p className="text-sm text-slate-500 dark:text-slate-400">The plan has no phases yet.</p>;
  return (
    <ol className="space-y-3" aria-label="Plan phases">
      {phases.map((phase, index) => (
        <li key={phase.id} data-testid="plan-phase" className={`rounded-xl border-l-4 bg-white p-4 shadow-sm dark:bg-slate-900/60 ${phaseBorder(index)}`}>
          <div className="flex items-baseline gap-3">
            <span className="font-mono text-lg font-bold text-slate-400 dark:text-slate-500">{String(index + 1).padStart(2, '0')}</span>
            <div className="min-w-0">
              <p className="font-semibold break-words text-slate-900 dark:text-white">{phase.title}</p>
              {phase.description !== '' && <p className="mt-1 text-sm break-words text-slate-600 dark:text-slate-300">{phase.description}</p>}
            </div>
          </div>
          {(phase.steps ?? []).length > 0 && (
            <ul className="mt-2 space-y-1 pl-9 text-sm text-slate-700 dark:text-slate-200">
              {phase.steps.map((step) => (
                <li key={step.id} className="flex gap-2">
                  <span aria-hidden="true" className="text-slate-400">
                    →
                  </span>
                  <span>{step.text}</span>
                </li>
              ))}
            </ul>
          )}
        </li>
      ))}
    </ol>
  );
}
