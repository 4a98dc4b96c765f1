import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerServiceWorker } from './serviceWorker';

describe('registerServiceWorker', () => {
  const register = vi.fn<(url: string, options: RegistrationOptions) => Promise<{ scope: string }>>();

  beforeEach(() => {
    register.mockReset();
    Object.defineProperty(navigator, 'serviceWorker', { value: { register }, configurable: true });
  });
  afterEach(() => {
    Reflect.deleteProperty(navigator, 'serviceWorker');
  });

  it('does nothing in development builds', () => {
    vi.stubEnv('PROD', false);
    registerServiceWorker();
    expect(register).not.toHaveBeenCalled();
  });

  it('registers the worker for the whole site once the page has loaded, and logs the scope', async () => {
    vi.stubEnv('PROD', true);
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    register.mockResolvedValue({ scope: 'http://localhost:3000/' });

    registerServiceWorker();
    expect(register).toHaveBeenCalledWith('/sw.js', { scope: '/' });
    await vi.waitFor(() =>
      expect(log).toHaveBeenCalledWith('Service Worker registered successfully:', 'http://localhost:3000/'),
    );
  });

  it('warns when registration fails', async () => {
    vi.stubEnv('PROD', true);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const error = new Error('blocked');
    register.mockRejectedValue(error);

    registerServiceWorker();
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('Service Worker registration failed:', error));
  });
});
