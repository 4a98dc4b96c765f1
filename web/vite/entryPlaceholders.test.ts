// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { BACKEND_PLACEHOLDER, CSP_PLACEHOLDER, entryPlaceholders, fillPlaceholders } from './entryPlaceholders';

const ENTRY = `<meta http-equiv="Content-Security-Policy" content="${CSP_PLACEHOLDER}">
<meta name="quillmere-backend" content="${BACKEND_PLACEHOLDER}">`;

function directive(html: string, name: string): string[] {
  const policy = /content="([^"]*)"/.exec(html)?.[1] ?? '';
  const found = policy.split('; ').find((part) => part.startsWith(`${name} `)) ?? '';
  return found.split(' ').slice(1);
}

describe('entry placeholders on the development server', () => {
  it('is a dev-server plugin only, so builds keep the placeholders for the C++ servers', () => {
    expect(entryPlaceholders('').apply).toBe('serve');
  });

  it('allows hot reload and loopback backends', () => {
    const html = fillPlaceholders(ENTRY, '');
    expect(directive(html, 'script-src')).toEqual(["'self'", "'unsafe-inline'", "'unsafe-eval'"]);
    expect(directive(html, 'connect-src')).toEqual(
      expect.arrayContaining(["'self'", 'ws:', 'http://127.0.0.1:*', 'ws://127.0.0.1:*', 'http://localhost:*', 'ws://localhost:*']),
    );
    expect(html).toContain('name="quillmere-backend" content=""');
    expect(html).not.toContain('__QUILLMERE');
  });

  it('fills in the backend and lets the page reach it', () => {
    const html = fillPlaceholders(ENTRY, 'https://backend.test');
    expect(html).toContain('name="quillmere-backend" content="https://backend.test"');
    expect(directive(html, 'connect-src')).toEqual(expect.arrayContaining(['https://backend.test', 'wss://backend.test']));
  });

  it('escapes the backend value inside the attribute', () => {
    expect(fillPlaceholders(ENTRY, 'http://x"><script>')).toContain('content="http://x&quot;&gt;&lt;script&gt;"');
  });
});
