import { useEffect, useState, type ReactNode } from 'react';
import type { Toast, ToastType } from '../../core/toast/ToastContext';
import { CloseIcon, CrossCircleIcon, InfoCircleIcon, TickCircleIcon } from './icons';

/** How long a toast stays before it leaves on its own. */
export const TOAST_DURATION_MS = 5000;
/** Length of the slide-out; the toast is removed from the queue when it ends. */
export const TOAST_EXIT_MS = 500;

const ICONS: Record<ToastType, ReactNode> = {
  success: <TickCircleIcon className="h-6 w-6 text-green-500" />,
  error: <CrossCircleIcon className="h-6 w-6 text-red-500" />,
  info: <InfoCircleIcon className="h-6 w-6 text-blue-500" />,
};

export function ToastItem({ toast, onRemove }: { toast: Toast; onRemove: (id: string) => void }) {
  const [leaving, setLeaving] = useState(false);

  useEffect(() => {
    const timer = setTimeout(() => setLeaving(true), TOAST_DURATION_MS);
    return () => clearTimeout(timer);
  }, []);

  useEffect(() => {
    if (!leaving) return;
    const timer = setTimeout(() => onRemove(toast.id), TOAST_EXIT_MS);
    return () => clearTimeout(timer);
  }, [leaving, onRemove, toast.id]);

  return (
    <div
      role="status"
      data-type={toast.type}
      className={`pointer-events-auto flex w-full max-w-sm items-start gap-3 rounded-xl bg-white p-4 shadow-lg ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10 ${
        leaving ? 'animate-toast-out' : 'animate-toast-in'
      }`}
    >
      <span className="shrink-0">{ICONS[toast.type]}</span>
      <p className="flex-1 text-sm text-gray-800 dark:text-gray-100">{toast.message}</p>
      <button
        type="button"
        aria-label="Close"
        onClick={() => setLeaving(true)}
        className="shrink-0 rounded-md text-gray-400 hover:text-gray-600 dark:hover:text-gray-200"
      >
        <CloseIcon className="h-4 w-4" />
      </button>
    </div>
  );
}
