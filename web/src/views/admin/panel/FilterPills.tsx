/** A row's filter buttons of an admin tab: one pressed at a time. */
export interface FilterEntry<Id extends string> {
  id: Id;
  label: string;
}

export function FilterPills<Id extends string>({
  filters,
  active,
  onChange,
  labelOf = (entry) => entry.label,
}: {
  filters: readonly FilterEntry<Id>[];
  active: Id;
  onChange: (id: Id) => void;
  labelOf?: (entry: FilterEntry<Id>) => string;
}) {
  return (
    <>
      {filters.map((entry) => (
        <button
          key={entry.id}
          type="button"
          aria-pressed={active === entry.id}
          onClick={() => onChange(entry.id)}
          className={`rounded-full px-3 py-1 text-sm font-medium ${active === entry.id ? 'bg-cyan-600 text-white' : 'bg-gray-100 text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200'}`}
        >
          {labelOf(entry)}
        </button>
      ))}
    </>
  );
}
