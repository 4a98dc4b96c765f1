import { DialogActions } from './DialogActions';
import { Modal } from './Modal';

export interface ConfirmModalProps {
  isOpen: boolean;
  onClose: () => void;
  onConfirm: () => void;
  title: string;
  message: string;
  confirmText?: string;
  cancelText?: string;
  confirmColor?: 'cyan' | 'red';
  /** Disables both buttons while the confirmed action runs. */
  isActionLoading?: boolean;
}

const CONFIRM_COLORS = {
  cyan: 'bg-cyan-600 hover:bg-cyan-700 focus:ring-cyan-500',
  red: 'bg-red-600 hover:bg-red-700 focus:ring-red-500',
} as const;

export function ConfirmModal({
  isOpen,
  onClose,
  onConfirm,
  title,
  message,
  confirmText = 'Confirm',
  cancelText = 'Cancel',
  confirmColor = 'cyan',
  isActionLoading = false,
}: ConfirmModalProps) {
  return (
    <Modal isOpen={isOpen} onClose={onClose}>
      <h2 className="text-lg font-semibold text-gray-900 dark:text-white">{title}</h2>
      <p className="mt-2 text-sm text-gray-500 dark:text-gray-400">{message}</p>
      <DialogActions onCancel={onClose} busy={isActionLoading} cancelLabel={cancelText}>
        <button
          type="button"
          onClick={onConfirm}
          disabled={isActionLoading}
          className={`rounded-lg px-4 py-2 text-sm font-medium text-white focus:ring-2 focus:outline-none disabled:opacity-50 ${CONFIRM_COLORS[confirmColor]}`}
        >
          {isActionLoading ? 'Processing...' : confirmText}
        </button>
      </DialogActions>
    </Modal>
  );
}
