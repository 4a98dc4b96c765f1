/** "Collaboration Snapshot": how a team can join, and the way to propose a collaboration. */
import type { Idea } from '../../../core/types/idea';
import { SidePanel } from './SidePanel';
import { snapshotRows } from './squareRules';

export interface CollaborationSnapshotProps {
  idea: Idea;
  /** Signed-in viewers other than the owner may propose. */
  showPropose: boolean;
  onPropose: () => void;
}

export function CollaborationSnapshot({ idea, showPropose, onPropose }: CollaborationSnapshotProps) {
  return (
    <SidePanel title="Collaboration Snapshot">
      <p className="text-sm text-slate-600 dark:text-slate-300">
        Enough structure for hackathons, course projects, and student teams without changing the core idea flow.
      </p>
      <dl className="mt-4 space-y-3">
        {snapshotRows(idea).map((row) => (
          <div key={row.label} className="rounded-lg bg-slate-50 p-3 dark:bg-slate-700/50">
            <dt className="text-xs font-semibold tracking-wide text-slate-500 uppercase dark:text-slate-400">{row.label}</dt>
            <dd className="mt-1 text-sm font-semibold text-slate-900 dark:text-white">{row.value}</dd>
            <dd className="text-xs text-slate-600 dark:text-slate-300">{row.note}</dd>
          </div>
        ))}
      </dl>
      {showPropose && (
        <button
          type="button"
          onClick={onPropose}
          className="mt-4 w-full rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white hover:bg-indigo-700"
        >
          Propose Collaboration
        </button>
      )}
    </SidePanel>
  );
}
