/** The hub's save toasts, shared by every tab that stores something. */
import { reportError } from '../../core/errorReporting';
import type { ToastType } from '../../core/toast/ToastContext';

export interface HubToasts {
  saved: () => void;
  saveFailed: (error: unknown) => void;
}

export function hubToasts(addToast: (message: string, type: ToastType) => void): HubToasts {
  return {
    saved: () => addToast('Financial data saved successfully!', 'success'),
    saveFailed: (error) => {
      reportError(error, { component: 'MonetizationHubPage', function: 'handleSaveFinancials' });
      addToast('Failed to save financial data.', 'error');
    },
  };
}
