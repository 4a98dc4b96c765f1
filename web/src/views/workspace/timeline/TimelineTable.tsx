/**
 * The timeline's table: completed milestones, then the roadmap's future steps as fields the Idea
 * Contributor edits in edit mode, each with a button that asks the AI to turn the step into tasks.
 */
import type { RoadmapStep } from '../../../core/types/aiReport';
import type { TimelineEvent } from '../../../core/types/idea';

export interface TimelineTableProps {
  milestones: TimelineEvent[];
  roadmap: RoadmapStep[];
  isEditing: boolean;
  /** Shown only to the Idea Contributor when the workshop can save the roadmap. */
  editBar: { onEdit: () => void; onCancel: () => void; onSave: () => void; saving: boolean } | null;
  onChangeStep: (index: number, field: keyof RoadmapStep, value: string) => void;
  generation: { onGenerate: (step: RoadmapStep, index: number) => void; generatingIndex: number | null } | null;
}

const FIELDS: readonly (keyof RoadmapStep)[] = ['action', 'tools', 'deliverable', 'duration'];
const CELL = 'border-b border-slate-200 px-3 py-2 align-top dark:border-slate-700';
const BUTTON = 'rounded-lg px-3 py-1.5 text-sm font-semibold';

function EditBar({ bar, isEditing }: { bar: NonNullable<TimelineTableProps['editBar']>; isEditing: boolean }) {
  return (
    <div className="mb-3 flex flex-wrap items-center justify-between gap-2 rounded-xl bg-cyan-50 px-4 py-3 text-sm text-cyan-900 dark:bg-cyan-950/50 dark:text-cyan-100">
      <span>{isEditing ? 'You are in edit mode.' : 'As the idea creator, you can modify the future roadmap.'}</span>
      {isEditing ? (
        <span className="flex gap-2">
          <button type="button" onClick={bar.onCancel} className={`${BUTTON} border border-slate-400 text-slate-700 hover:bg-white dark:text-slate-200 dark:hover:bg-slate-800`}>
            Cancel
          </button>
          <button type="button" onClick={bar.onSave} disabled={bar.saving} className={`${BUTTON} bg-cyan-600 text-white hover:bg-cyan-700 disabled:opacity-60`}>
            Save Changes
          </button>
        </span>
      ) : (
        <button type="button" onClick={bar.onEdit} className={`${BUTTON} bg-cyan-600 text-white hover:bg-cyan-700`}>
          Edit Roadmap
        </button>
      )}
    </div>
  );
}

export function TimelineTable({ milestones, roadmap, isEditing, editBar, onChangeStep, generation }: TimelineTableProps) {
  return (
    <div>
      {editBar !== null && <EditBar bar={editBar} isEditing={isEditing} />}
      <div className="overflow-x-auto">
        <table className="w-full min-w-[720px] text-left text-sm text-slate-800 dark:text-slate-100">
          <thead className="text-xs text-slate-500 uppercase dark:text-slate-400">
            <tr>
              {['Status', 'Task/Action', 'Tools/Skills', 'Deliverable', 'Duration'].map((heading) => (
                <th key={heading} className={CELL}>
                  {heading}
                </th>
              ))}
              {generation !== null && <th className={CELL}>AI</th>}
            </tr>
          </thead>
          <tbody>
            {milestones.map((event) => (
              <tr key={`m-${event.taskId}-${event.completedAt}`}>
                <td className={`${CELL} whitespace-nowrap text-green-700 dark:text-green-400`}>✓ Completed</td>
                <td className={CELL}>{event.taskDescription}</td>
                <td className={CELL} />
                <td className={CELL}>Milestone</td>
                <td className={CELL}>{new Date(event.completedAt).toLocaleDateString()}</td>
                {generation !== null && <td className={CELL} />}
              </tr>
            ))}
            {roadmap.map((step, index) => (
              <tr key={`s-${index}`}>
                <td className={`${CELL} text-slate-500 dark:text-slate-400`}>Future</td>
                {FIELDS.map((field) => (
                  <td key={field} className={CELL}>
                    <input
                      aria-label={`Step ${index + 1} ${field}`}
                      value={step[field] ?? ''}
                      readOnly={!isEditing}
                      placeholder={field === 'duration' ? 'e.g., 1 week' : undefined}
                      onChange={(event) => onChangeStep(index, field, event.target.value)}
                      className={`w-full min-w-0 rounded border px-2 py-1 ${
                        isEditing ? 'border-slate-300 bg-white dark:border-slate-500 dark:bg-slate-900' : 'border-transparent bg-transparent'
                      }`}
                    />
                  </td>
                ))}
                {generation !== null && (
                  <td className={CELL}>
                    <button
                      type="button"
                      onClick={() => generation.onGenerate(step, index)}
                      disabled={generation.generatingIndex === index}
                      className={`${BUTTON} whitespace-nowrap bg-violet-600 text-white hover:bg-violet-700 disabled:opacity-60`}
                    >
                      {generation.generatingIndex === index ? '...' : '🤖 Gen Tasks'}
                    </button>
                  </td>
                )}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
