export interface ViewModeOption<M extends string> {
  mode: M;
  label: string;
}

export interface ViewModeToggleProps<M extends string> {
  options: readonly ViewModeOption<M>[];
  value: M;
  onChange: (mode: M) => void;
}

/** A row of buttons choosing how a list is shown; the chosen one is pressed. */
export function ViewModeToggle<M extends string>({ options, value, onChange }: ViewModeToggleProps<M>) {
  return (
    <div className="inline-flex shrink-0 rounded-lg bg-gray-100 p-1 dark:bg-gray-700">
      {options.map((option) => (
        <button
          key={option.mode}
          type="button"
          aria-pressed={option.mode === value}
          onClick={() => onChange(option.mode)}
          className={`rounded-md px-3 py-1.5 text-sm font-medium whitespace-nowrap ${
            option.mode === value ? 'bg-white text-cyan-700 shadow dark:bg-gray-900 dark:text-cyan-300' : 'text-gray-600 dark:text-gray-300'
          }`}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
