import type { UserProfile } from '../../../../core/types/user';
import { PersonChip } from './PersonChip';

/** One check box per executor, ticked when their id is in `checkedIds`. */
export function ExecutorCheckList({
  people,
  checkedIds,
  onToggle,
}: {
  people: UserProfile[];
  checkedIds: readonly string[];
  onToggle: (id: string) => void;
}) {
  if (people.length === 0) return <p className="mt-2 text-sm text-gray-500 dark:text-gray-400">No other executors on the team yet.</p>;
  return (
    <ul className="mt-2 space-y-1">
      {people.map((person) => (
        <li key={person.id}>
          <label className="flex items-center gap-2">
            <input type="checkbox" aria-label={person.displayName} checked={checkedIds.includes(person.id)} onChange={() => onToggle(person.id)} />
            <PersonChip person={person} />
          </label>
        </li>
      ))}
    </ul>
  );
}
