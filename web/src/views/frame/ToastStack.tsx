import { useToast } from '../../core/toast/ToastContext';
import { ToastItem } from './ToastItem';

/** Bottom centre on narrow windows, top right on wider ones; newest last. */
export default function ToastStack() {
  const { toasts, removeToast } = useToast();
  return (
    <div
      aria-live="polite"
      data-testid="toast-stack"
      className="pointer-events-none fixed inset-x-0 bottom-4 z-[60] flex flex-col items-center gap-3 px-4 sm:inset-x-auto sm:top-20 sm:right-4 sm:bottom-auto sm:items-end"
    >
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} onRemove={removeToast} />
      ))}
    </div>
  );
}
