import { Domain_VALUES, type Domain } from '../../../core/vocabulary';
import { toggleDomain } from './executorForm';

export function DomainsStep({ value, onChange }: { value: Domain[]; onChange: (domains: Domain[]) => void }) {
  return (
    <div>
      <h2 className="text-xl font-bold text-gray-900 dark:text-gray-100">Domains of Expertise</h2>
      <p className="mb-4 text-sm text-gray-600 dark:text-gray-400">
        Select all areas where you can contribute. This helps us match you with the right ideas.
      </p>
      <div className="grid grid-cols-2 gap-2">
        {Domain_VALUES.map((domain) => (
          <label key={domain} className="flex items-center gap-2 text-sm text-gray-700 dark:text-gray-300">
            <input
              type="checkbox"
              checked={value.includes(domain)}
              onChange={(event) => onChange(toggleDomain(value, domain, event.target.checked))}
            />
            {domain}
          </label>
        ))}
      </div>
    </div>
  );
}
