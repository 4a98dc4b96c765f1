import { useId, useState, type FormEvent } from 'react';
import { useAuth } from '../../core/auth/AuthContext';
import { reportError } from '../../core/errorReporting';
import { DialogActions } from '../frame/DialogActions';
import { Modal } from '../frame/Modal';
import { INPUT_CLASS } from './formStyles';
import { RESET_LINK_SENT, resetErrorMessage } from './signInMessages';

export interface ForgotPasswordModalProps {
  isOpen: boolean;
  onClose: () => void;
}

type ResetStatus = { kind: 'sent' } | { kind: 'failed'; message: string } | null;

/** Asks the server to send a password-reset link; stays open after success so the text can be read. */
export function ForgotPasswordModal({ isOpen, onClose }: ForgotPasswordModalProps) {
  const { sendPasswordReset } = useAuth();
  const [email, setEmail] = useState('');
  const [sending, setSending] = useState(false);
  const [status, setStatus] = useState<ResetStatus>(null);
  const fieldId = useId();

  const handleReset = async (event: FormEvent) => {
    event.preventDefault();
    setSending(true);
    setStatus(null);
    try {
      await sendPasswordReset(email);
      setStatus({ kind: 'sent' });
    } catch (error) {
      reportError(error, { component: 'ForgotPasswordModal', function: 'handleReset' });
      setStatus({ kind: 'failed', message: resetErrorMessage(error) });
    } finally {
      setSending(false);
    }
  };

  return (
    <Modal isOpen={isOpen} onClose={onClose}>
      <form onSubmit={(event) => void handleReset(event)} aria-labelledby={`${fieldId}-title`}>
        <h2 id={`${fieldId}-title`} className="text-xl font-bold text-gray-900 dark:text-white">
          Reset Password
        </h2>
        <p className="mt-2 text-sm text-gray-600 dark:text-gray-300">
          Enter your email address and we&apos;ll send you a link to reset your password.
        </p>
        <label htmlFor={fieldId} className="sr-only">
          Email address
        </label>
        <input
          id={fieldId}
          type="email"
          required
          autoComplete="email"
          placeholder="Your email address"
          value={email}
          onChange={(event) => setEmail(event.target.value)}
          className={`mt-4 ${INPUT_CLASS}`}
        />
        <div aria-live="polite">
          {status?.kind === 'sent' && <p className="mt-3 text-sm text-green-600 dark:text-green-400">{RESET_LINK_SENT}</p>}
          {status?.kind === 'failed' && (
            <p role="alert" className="mt-3 text-sm text-red-600 dark:text-red-400">
              {status.message}
            </p>
          )}
        </div>
        <DialogActions onCancel={onClose} busy={sending}>
          <button
            type="submit"
            disabled={sending}
            className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white hover:bg-cyan-700 disabled:opacity-50"
          >
            {sending ? 'Sending...' : 'Send Reset Link'}
          </button>
        </DialogActions>
      </form>
    </Modal>
  );
}
