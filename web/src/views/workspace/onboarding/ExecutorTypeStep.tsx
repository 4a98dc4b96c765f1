import { ExecutorType } from '../../../core/vocabulary';

const CHOICES: readonly { type: ExecutorType; text: string }[] = [
  { type: ExecutorType.Specialist, text: 'Deep expertise in a specific domain like coding, design, or marketing.' },
  { type: ExecutorType.Generalist, text: 'Versatile skills across multiple areas, great for project management and operations.' },
];

export function ExecutorTypeStep({ value, onChange }: { value?: ExecutorType; onChange: (type: ExecutorType) => void }) {
  return (
    <div>
      <h2 className="text-xl font-bold text-gray-900 dark:text-gray-100">Executor Type</h2>
      <p className="mb-4 text-sm text-gray-600 dark:text-gray-400">What role best describes your expertise?</p>
      <div className="grid gap-3 sm:grid-cols-2">
        {CHOICES.map(({ type, text }) => (
          <button
            key={type}
            type="button"
            aria-pressed={value === type}
            onClick={() => onChange(type)}
            className={`rounded-xl border-2 p-4 text-left transition-colors ${
              value === type
                ? 'border-indigo-500 bg-indigo-50 dark:bg-indigo-950/40'
                : 'border-gray-200 hover:border-indigo-300 dark:border-gray-700'
            }`}
          >
            <span className="block font-semibold text-gray-900 dark:text-gray-100">{type}</span>
            <span className="mt-1 block text-sm text-gray-600 dark:text-gray-400">{text}</span>
          </button>
        ))}
      </div>
    </div>
  );
}
