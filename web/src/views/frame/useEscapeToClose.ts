import { useEffect, useRef, type RefObject } from 'react';

/**
 * Closes a modal panel (a drawer, an overlay) when Escape is pressed while it is the topmost modal
 * dialog: a confirmation opened over it takes the key for itself.
 */
export function useEscapeToClose(panel: RefObject<HTMLElement | null>, onClose: () => void): void {
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || panel.current === null) return;
      const dialogs = document.querySelectorAll('[aria-modal="true"]');
      if (dialogs[dialogs.length - 1] !== panel.current) return;
      closeRef.current();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [panel]);
}
