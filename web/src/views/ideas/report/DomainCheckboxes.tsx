import { Domain_VALUES } from '../../../core/vocabulary';
import { toggleValue } from './regenerationDraft';

interface DomainCheckboxesProps {
  selected: readonly string[] | undefined;
  onChange: (next: string[]) => void;
}

/** "Primary Domain(s)": one checkbox per domain, as the report's regeneration and the edit dialog offer them. */
export function DomainCheckboxes({ selected, onChange }: DomainCheckboxesProps) {
  return (
    <fieldset>
      <legend className="block text-sm font-medium text-gray-700 dark:text-gray-300">Primary Domain(s)</legend>
      <div className="mt-2 grid grid-cols-1 gap-1 sm:grid-cols-2">
        {Domain_VALUES.map((domain) => (
          <label key={domain} className="flex items-center gap-2 text-sm text-gray-700 dark:text-gray-300">
            <input
              type="checkbox"
              checked={selected?.includes(domain) ?? false}
              onChange={(event) => onChange(toggleValue(selected, domain, event.target.checked))}
            />
            {domain}
          </label>
        ))}
      </div>
    </fieldset>
  );
}
