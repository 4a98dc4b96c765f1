import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../core/auth/AuthContext';
import { AuthError } from '../../core/auth/AuthError';
import { ForgotPasswordModal } from './ForgotPasswordModal';
import { fakeAuth } from './testing';

vi.mock('../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));

function requestReset(sendPasswordReset: (email: string) => Promise<void>) {
  vi.mocked(useAuth).mockReturnValue(fakeAuth({ sendPasswordReset }));
  const onClose = vi.fn();
  render(<ForgotPasswordModal isOpen onClose={onClose} />);
  fireEvent.change(screen.getByPlaceholderText('Your email address'), { target: { value: 'ada@x.io' } });
  fireEvent.click(screen.getByRole('button', { name: 'Send Reset Link' }));
  return onClose;
}

describe('ForgotPasswordModal', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });

  it('confirms in green and stays open after the request is accepted', async () => {
    const send = vi.fn(() => Promise.resolve());
    const onClose = requestReset(send);
    const sent = await screen.findByText(
      'Password reset link sent! Please check your email inbox (and spam folder).',
    );
    expect(sent.className).toContain('text-green');
    expect(send).toHaveBeenCalledWith('ada@x.io');
    expect(screen.getByRole('heading', { name: 'Reset Password' })).toBeTruthy();
    expect(onClose).not.toHaveBeenCalled();
  });

  it.each([
    ['auth/user-not-found', 'No account found with this email address.'],
    ['auth/invalid-email', 'No account found with this email address.'],
    ['auth/too-many-requests', 'An error occurred. Please try again.'],
  ])('explains a %s failure in red', async (code, message) => {
    requestReset(() => Promise.reject(new AuthError(code, '')));
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toBe(message);
    expect(alert.className).toContain('text-red');
  });

  it('disables both buttons while sending, and Cancel closes', async () => {
    let finish: () => void = () => {};
    const onClose = requestReset(() => new Promise<void>((resolve) => (finish = resolve)));
    expect(screen.getByRole('button', { name: 'Sending...' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveProperty('disabled', true);
    finish();
    await screen.findByRole('button', { name: 'Send Reset Link' });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).toHaveBeenCalled();
  });
});
