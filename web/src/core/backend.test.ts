import { afterEach, describe, expect, it, vi } from 'vitest';
import { backendOrigin } from './backend';

function setBackendMeta(content: string | null): void {
  document.head.querySelector('meta[name="quillmere-backend"]')?.remove();
  if (content === null) return;
  const meta = document.createElement('meta');
  meta.name = 'quillmere-backend';
  meta.content = content;
  document.head.append(meta);
}

describe('backendOrigin', () => {
  afterEach(() => setBackendMeta(null));

  it.each<[string, string | null, string]>([
    ['no meta tag', null, window.location.origin],
    ['an empty meta', '', window.location.origin],
    ['the unreplaced placeholder', '__QUILLMERE_BACKEND__', window.location.origin],
    ['an origin', 'http://127.0.0.1:8443', 'http://127.0.0.1:8443'],
    ['an origin with a trailing slash', 'https://api.example.org/', 'https://api.example.org'],
  ])('with %s', (_, content, expected) => {
    setBackendMeta(content);
    expect(backendOrigin()).toBe(expected);
  });

  it('is read once at startup and shared afterwards', async () => {
    vi.resetModules();
    const { resolvedBackendOrigin } = await import('./backend');
    setBackendMeta('http://127.0.0.1:9000');
    expect(resolvedBackendOrigin()).toBe('http://127.0.0.1:9000');
    setBackendMeta('http://127.0.0.1:9001');
    expect(resolvedBackendOrigin()).toBe('http://127.0.0.1:9000');
  });
});
