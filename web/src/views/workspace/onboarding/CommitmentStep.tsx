import { CommitmentLevel_VALUES, type CommitmentLevel } from '../../../core/vocabulary';
import type { ExecutorForm } from './executorForm';
import { ValueOptions } from '../../shared/ValueOptions';

const LABEL = 'block text-sm font-medium text-gray-700 dark:text-gray-300';
const FIELD = 'mt-1 w-full rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm dark:border-gray-600 dark:bg-gray-700 dark:text-gray-100';

type CommitmentFields = Pick<ExecutorForm, 'availability' | 'commitment' | 'portfolioUrl'>;

export function CommitmentStep({ value, onChange }: { value: CommitmentFields; onChange: (fields: Partial<CommitmentFields>) => void }) {
  return (
    <div className="space-y-5">
      <div>
        <h2 className="text-xl font-bold text-gray-900 dark:text-gray-100">Your Commitment</h2>
        <p className="text-sm text-gray-600 dark:text-gray-400">Let idea creators know how you can contribute to their projects.</p>
      </div>
      <label className={LABEL}>
        Weekly Availability ({value.availability} hrs/week)
        <input
          type="range"
          min={0}
          max={40}
          step={5}
          value={value.availability}
          onChange={(event) => onChange({ availability: Number(event.target.value) })}
          className="mt-2 w-full accent-indigo-600"
        />
      </label>
      <div className="-mt-3 flex justify-between text-xs text-gray-500 dark:text-gray-400" aria-hidden="true">
        <span>0 hrs</span>
        <span>20 hrs</span>
        <span>40+ hrs</span>
      </div>
      <label className={LABEL}>
        Preferred Commitment Level
        <select
          className={FIELD}
          value={value.commitment ?? ''}
          onChange={(event) => onChange({ commitment: event.target.value as CommitmentLevel })}
        >
          <option value="" disabled>
            Select your preferred commitment...
          </option>
          <ValueOptions values={CommitmentLevel_VALUES} />
        </select>
      </label>
      <label className={LABEL}>
        Portfolio / Website (Optional)
        <input
          type="url"
          className={FIELD}
          placeholder="https://github.com/your-username"
          value={value.portfolioUrl}
          onChange={(event) => onChange({ portfolioUrl: event.target.value })}
        />
        <span className="mt-1 block text-xs font-normal text-gray-500 dark:text-gray-400">
          A GitHub, Behance, Dribbble or LinkedIn profile, or your personal site.
        </span>
      </label>
    </div>
  );
}
