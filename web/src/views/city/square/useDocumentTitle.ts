import { useEffect } from 'react';

/** Shows `title` as the window's title while the view is open (null: leaves it alone); the previous one returns after. */
export function useDocumentTitle(title: string | null): void {
  useEffect(() => {
    if (title === null) return undefined;
    const previous = document.title;
    document.title = title;
    return () => {
      document.title = previous;
    };
  }, [title]);
}
