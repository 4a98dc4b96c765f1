import type { UserProfile } from '../../../core/types/user';
import { MemberAvatar } from './MemberAvatar';
import { withAssignee } from './taskDetailRules';

export interface TaskAssigneesPanelProps {
  assigneeIds: readonly string[];
  teamMembers: readonly UserProfile[];
  canEdit: boolean;
  /** Shows "Take Task": the viewer is on the team and not among the assignees. */
  canTake: boolean;
  onTake: () => void;
  onChange: (assigneeIds: string[]) => void;
}

/** "Take Task" and one tick box per team member. */
export function TaskAssigneesPanel({ assigneeIds, teamMembers, canEdit, canTake, onTake, onChange }: TaskAssigneesPanelProps) {
  return (
    <section className="rounded-xl bg-gray-50 p-4 dark:bg-slate-900/60">
      <h3 className="mb-3 text-sm font-semibold text-gray-800 dark:text-gray-100">Assignees</h3>
      {canTake && (
        <button
          type="button"
          onClick={onTake}
          className="mb-3 w-full rounded-lg bg-cyan-600 px-3 py-2 text-sm font-medium text-white hover:bg-cyan-700"
        >
          Take Task
        </button>
      )}
      {teamMembers.length === 0 ? (
        <p className="text-sm text-gray-400 dark:text-gray-500">No team members yet.</p>
      ) : (
        <ul className="space-y-2">
          {teamMembers.map((member) => (
            <li key={member.id}>
              <label className="flex items-center gap-2 text-sm text-gray-800 dark:text-gray-100">
                <input
                  type="checkbox"
                  aria-label={member.displayName}
                  checked={assigneeIds.includes(member.id)}
                  disabled={!canEdit}
                  onChange={(event) => onChange(withAssignee(assigneeIds, member.id, event.target.checked))}
                  className="h-4 w-4 shrink-0 rounded border-gray-300 text-cyan-600 focus:ring-cyan-500"
                />
                <MemberAvatar member={member} sizeClass="h-7 w-7 text-xs" named={false} />
                <span className="min-w-0 truncate">{member.displayName}</span>
              </label>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
