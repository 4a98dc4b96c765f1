/** Tailwind classes shared by the sign-in views' fields and buttons. */
export const INPUT_CLASS =
  'w-full rounded-lg border border-gray-300 bg-white px-4 py-2.5 text-gray-900 placeholder-gray-400 ' +
  'focus:border-cyan-500 focus:ring-2 focus:ring-cyan-500/40 focus:outline-none ' +
  'dark:border-gray-600 dark:bg-gray-700 dark:text-white dark:placeholder-gray-400';

export const PRIMARY_BUTTON_CLASS =
  'w-full rounded-lg bg-cyan-600 px-4 py-2.5 font-semibold text-white shadow transition hover:bg-cyan-700 ' +
  'focus:ring-2 focus:ring-cyan-500 focus:ring-offset-2 focus:outline-none disabled:cursor-not-allowed disabled:opacity-60 ' +
  'dark:focus:ring-offset-gray-800';

export const SECONDARY_BUTTON_CLASS =
  'w-full rounded-lg border border-gray-300 bg-white px-4 py-2.5 font-medium text-gray-700 transition hover:bg-gray-50 ' +
  'focus:ring-2 focus:ring-cyan-500 focus:outline-none disabled:cursor-not-allowed disabled:opacity-60 ' +
  'dark:border-gray-600 dark:bg-gray-700 dark:text-gray-100 dark:hover:bg-gray-600';

export const CARD_CLASS = 'rounded-2xl bg-white shadow-xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10';

export const LINK_CLASS = 'font-medium text-cyan-600 hover:text-cyan-500 hover:underline dark:text-cyan-400';
