/** The view's single error line. */
export function ErrorLine({ message }: { message: string }) {
  if (message === '') return null;
  return (
    <p role="alert" className="rounded-lg bg-red-50 p-3 text-sm text-red-700 dark:bg-red-900/30 dark:text-red-300">
      {message}
    </p>
  );
}
