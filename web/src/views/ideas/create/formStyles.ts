/** Tailwind classes shared by the full form's fields. */
/** A field's look without its width, for fields that sit beside another. */
export const FIELD =
  'rounded-lg border border-gray-300 p-2.5 text-gray-900 focus:border-cyan-500 focus:outline-none disabled:bg-gray-100 dark:border-gray-600 dark:bg-gray-700 dark:text-white dark:disabled:bg-gray-800';
export const INPUT = `w-full ${FIELD}`;
export const LABEL = 'mb-1 block text-sm font-semibold text-gray-800 dark:text-gray-100';
export const HINT = 'mt-1 text-xs text-gray-500 dark:text-gray-400';
