import { createContext, useCallback, useMemo, useState, type ReactNode } from 'react';
import { randomId } from '../utils/randomId';
import { useRequiredContext } from '../utils/requireContext';

export type ToastType = 'success' | 'error' | 'info';

export interface Toast {
  id: string;
  message: string;
  type: ToastType;
}

export interface ToastContextValue {
  /** Oldest first; the stack shows them in this order. */
  toasts: Toast[];
  addToast: (message: string, type: ToastType) => void;
  removeToast: (id: string) => void;
}

const ToastContext = createContext<ToastContextValue | undefined>(undefined);

/** Holds the toast queue; the frame's toast stack shows it and times each toast out. */
export function ToastProvider({ children }: { children: ReactNode }) {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const addToast = useCallback((message: string, type: ToastType) => {
    setToasts((current) => [...current, { id: randomId(), message, type }]);
  }, []);
  const removeToast = useCallback((id: string) => {
    setToasts((current) => current.filter((toast) => toast.id !== id));
  }, []);
  const value = useMemo(() => ({ toasts, addToast, removeToast }), [toasts, addToast, removeToast]);
  return <ToastContext.Provider value={value}>{children}</ToastContext.Provider>;
}

export function useToast(): ToastContextValue {
  return useRequiredContext(ToastContext, 'useToast must be used within a ToastProvider');
}
