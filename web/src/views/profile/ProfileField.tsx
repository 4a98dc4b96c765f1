import { forwardRef, useId, type InputHTMLAttributes } from 'react';

export interface ProfileFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'id'> {
  label: string;
  /** Shown under the field and tied to it for screen readers. */
  error?: string;
  /** Text set before the input, such as the at-sign of a username. */
  prefix?: string;
  /** Outlines the field in the accent colour to draw attention to it. */
  highlighted?: boolean;
}

/** A labelled input of the profile form. */
export const ProfileField = forwardRef<HTMLInputElement, ProfileFieldProps>(function ProfileField(
  { label, error, prefix, highlighted = false, className = '', ...input },
  ref,
) {
  const id = useId();
  const errorId = `${id}-error`;
  const outline = error !== undefined ? 'border-red-500' : highlighted ? 'border-cyan-400 ring-2 ring-cyan-400' : 'border-gray-300 dark:border-gray-600';
  return (
    <div className={className}>
      <label htmlFor={id} className="mb-1 block text-sm font-medium text-gray-700 dark:text-gray-200">
        {label}
      </label>
      <div className={`flex items-center rounded-lg border bg-white focus-within:ring-2 focus-within:ring-cyan-500/40 dark:bg-gray-700 ${outline}`}>
        {prefix !== undefined && (
          <span aria-hidden="true" className="pl-3 text-gray-500 dark:text-gray-400">
            {prefix}
          </span>
        )}
        <input
          ref={ref}
          id={id}
          aria-invalid={error !== undefined}
          aria-describedby={error !== undefined ? errorId : undefined}
          className="w-full rounded-lg bg-transparent px-3 py-2 text-gray-900 placeholder-gray-400 focus:outline-none disabled:cursor-not-allowed disabled:opacity-60 read-only:text-gray-700 dark:text-white dark:read-only:text-gray-300"
          {...input}
        />
      </div>
      {error !== undefined && (
        <p id={errorId} className="mt-1 text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
    </div>
  );
});
