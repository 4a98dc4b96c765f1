import { useEffect, useRef, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

/** Text entry fields of every kind (an e-mail or password field is typed into like a text field). */
const TEXT_INPUTS = ['text', 'email', 'password', 'search', 'url', 'tel', 'number']
  .map((type) => `input[type="${type}"]:not([disabled])`)
  .join(', ');

/** What can take focus inside a dialog (disabled controls cannot). */
const FOCUSABLE =
  'a[href], button:not([disabled]), textarea:not([disabled]), input:not([type]):not([disabled]), ' +
  `${TEXT_INPUTS}, input[type="radio"]:not([disabled]), input[type="checkbox"]:not([disabled]), select:not([disabled])`;

/** Delay before the first control is focused, so the fade-in has started. */
export const MODAL_FOCUS_DELAY_MS = 100;

export interface ModalProps {
  isOpen: boolean;
  onClose: () => void;
  children: ReactNode;
  /** A Tailwind max-width class. */
  maxWidth?: string;
}

/** A dialog over a blurred backdrop that keeps focus inside while open and gives it back afterwards. */
export function Modal({ isOpen, onClose, children, maxWidth = 'max-w-md' }: ModalProps) {
  const dialogRef = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    if (!isOpen) return;
    const previousFocus = document.activeElement;
    const previousOverflow = document.body.style.overflow;
    document.body.style.overflow = 'hidden';

    const focusables = (): HTMLElement[] =>
      dialogRef.current === null ? [] : Array.from(dialogRef.current.querySelectorAll<HTMLElement>(FOCUSABLE));
    // Never takes focus away from a field the person (or a script) already chose in the dialog:
    // typing that started within the delay would otherwise land in the first field.
    const focusTimer = setTimeout(() => {
      if (dialogRef.current?.contains(document.activeElement)) return;
      focusables()[0]?.focus();
    }, MODAL_FOCUS_DELAY_MS);

    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        closeRef.current();
        return;
      }
      if (event.key !== 'Tab') return;
      const elements = focusables();
      if (elements.length === 0) return;
      const first = elements[0];
      const last = elements[elements.length - 1];
      if (event.shiftKey && document.activeElement === first) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && document.activeElement === last) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener('keydown', onKeyDown);

    return () => {
      clearTimeout(focusTimer);
      document.removeEventListener('keydown', onKeyDown);
      document.body.style.overflow = previousOverflow;
      if (previousFocus instanceof HTMLElement && document.contains(previousFocus)) previousFocus.focus();
    };
  }, [isOpen]);

  if (!isOpen) return null;

  const onBackdropClick = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClose();
  };

  return createPortal(
    <div
      data-testid="modal-backdrop"
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4 backdrop-blur-sm"
      onClick={onBackdropClick}
    >
      <div
        ref={dialogRef}
        role="dialog"
        aria-modal="true"
        className={`animate-modal-in w-full ${maxWidth} rounded-2xl bg-white p-6 shadow-2xl dark:bg-gray-800`}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
