import type { ReactNode } from 'react';

export interface DialogActionsProps {
  onCancel: () => void;
  /** An action is running: the cancel button waits for it. */
  busy: boolean;
  cancelLabel?: string;
  /** The dialog's own action buttons, shown after "Cancel". */
  children?: ReactNode;
}

/** The button row at the foot of a dialog: "Cancel" first, then the dialog's actions. */
export function DialogActions({ onCancel, busy, cancelLabel = 'Cancel', children }: DialogActionsProps) {
  return (
    <div className="mt-6 flex justify-end gap-3">
      <button
        type="button"
        onClick={onCancel}
        disabled={busy}
        className="rounded-lg border border-gray-300 px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-100 disabled:opacity-50 dark:border-gray-600 dark:text-gray-200 dark:hover:bg-gray-700"
      >
        {cancelLabel}
      </button>
      {children}
    </div>
  );
}
