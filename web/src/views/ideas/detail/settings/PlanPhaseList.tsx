import type { PlanPhase } from '../../../../core/types/idea';

/** The plan's phases and their steps as a plain numbered outline. */
export function PlanPhaseList({ phases }: { phases: readonly PlanPhase[] }) {
  if (phases.length === 0) return null;
  return (
    <ol className="list-decimal space-y-3 pl-5 text-sm text-gray-800 dark:text-gray-200">
      {phases.map((phase) => (
        <li key={phase.id}>
          <span className="font-semibold">{phase.title}</span>
          {phase.description !== '' && <p className="text-gray-600 dark:text-gray-400">{phase.description}</p>}
          {phase.steps.length > 0 && (
            <ol className="mt-1 list-[lower-alpha] space-y-0.5 pl-5">
              {phase.steps.map((step) => (
                <li key={step.id}>{step.text}</li>
              ))}
            </ol>
          )}
        </li>
      ))}
    </ol>
  );
}
