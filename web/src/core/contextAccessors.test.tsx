import { render } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useCurrency } from './currency/CurrencyContext';
import { useNotifications } from './notifications/NotificationContext';
import { useTheme } from './theme/ThemeContext';
import { useToast } from './toast/ToastContext';

vi.mock('./auth/AuthContext', () => ({ useAuth: vi.fn() }));

function Probe({ use }: { use: () => unknown }) {
  use();
  return null;
}

describe('context accessors outside their providers', () => {
  it.each<[string, () => unknown, string]>([
    ['useTheme', useTheme, 'useTheme must be used within a ThemeProvider'],
    ['useCurrency', useCurrency, 'useCurrency must be used within a CurrencyProvider'],
    ['useToast', useToast, 'useToast must be used within a ToastProvider'],
    ['useNotifications', useNotifications, 'useNotifications must be used within a NotificationProvider'],
  ])('%s fails with its message', (_name, use, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Probe use={use} />)).toThrow(message);
  });
});
