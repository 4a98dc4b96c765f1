import { IdeaProgressStage_VALUES } from '../../core/vocabulary';

/** Which of the nine drawings a stage gets; any other value gets the first. */
export function buildingSiteStep(stage: string | undefined): number {
  const index = IdeaProgressStage_VALUES.findIndex((value) => value === stage);
  return index < 0 ? 0 : index;
}

/**
 * A small building site that grows with the stage: a plot with a sign at the first stage, then
 * foundations, a frame with a crane, floors rising, and a finished, lit building at the last.
 */
export function BuildingSiteDrawing({ stage }: { stage: string | undefined }) {
  const step = buildingSiteStep(stage);
  const floors = Math.max(0, step - 1);
  const finished = step === IdeaProgressStage_VALUES.length - 1;
  const crane = step >= 2 && !finished;
  const floorHeight = 9;
  const top = 100 - 12 - floors * floorHeight;
  return (
    <svg viewBox="0 0 200 110" role="img" aria-label={`Building site, step ${step + 1} of 9`} className="h-full w-full">
      <rect x="0" y="0" width="200" height="110" className="fill-sky-100 dark:fill-slate-800" />
      <rect x="0" y="96" width="200" height="14" className="fill-amber-200 dark:fill-amber-900" />
      {step === 0 && (
        <g>
          <rect x="92" y="70" width="4" height="26" className="fill-amber-700" />
          <rect x="80" y="58" width="28" height="14" rx="2" className="fill-white stroke-amber-700" />
        </g>
      )}
      {step >= 1 && <rect x="70" y="88" width="60" height="8" className="fill-gray-400 dark:fill-gray-500" />}
      {Array.from({ length: floors }, (_, floor) => (
        <g key={floor}>
          <rect
            x="74"
            y={88 - (floor + 1) * floorHeight}
            width="52"
            height={floorHeight - 1}
            className={finished ? 'fill-cyan-600' : floor === floors - 1 ? 'fill-none stroke-gray-500' : 'fill-gray-300 dark:fill-gray-600'}
          />
          {finished && <rect x="80" y={88 - (floor + 1) * floorHeight + 2} width="40" height="3" className="fill-yellow-200" />}
        </g>
      ))}
      {crane && (
        <g className="stroke-yellow-500" strokeWidth="3">
          <line x1="150" y1="96" x2="150" y2={Math.min(30, top)} />
          <line x1="110" y1={Math.min(30, top)} x2="175" y2={Math.min(30, top)} />
          <line x1="125" y1={Math.min(30, top)} x2="125" y2={Math.min(30, top) + 14} strokeWidth="1" />
        </g>
      )}
      {finished && <polygon points="70,40 100,22 130,40" className="fill-cyan-800" />}
    </svg>
  );
}
