import type { Plugin } from 'vite';

export const CSP_PLACEHOLDER = '__QUILLMERE_CSP__';
export const BACKEND_PLACEHOLDER = '__QUILLMERE_BACKEND__';

// Loopback origins on any port: the C++ servers listen there during development.
const LOOPBACK = ['http://127.0.0.1:*', 'ws://127.0.0.1:*', 'http://localhost:*', 'ws://localhost:*'];

/** Content policy for the development server: hot reload needs inline and eval'd scripts and a ws: socket. */
export function developmentCsp(backend: string): string {
  const connect = ["'self'", 'ws:', ...LOOPBACK];
  if (backend !== '') connect.push(backend, backend.replace(/^http/, 'ws'));
  return [
    "default-src 'self'",
    "script-src 'self' 'unsafe-inline' 'unsafe-eval'",
    "style-src 'self' 'unsafe-inline'",
    "img-src 'self' data: blob:",
    "font-src 'self' data:",
    `connect-src ${connect.join(' ')}`,
    "worker-src 'self'",
    "manifest-src 'self'",
  ].join('; ');
}

function escapeAttribute(value: string): string {
  return value.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

export function fillPlaceholders(html: string, backend: string): string {
  return html
    .replaceAll(CSP_PLACEHOLDER, escapeAttribute(developmentCsp(backend)))
    .replaceAll(BACKEND_PLACEHOLDER, escapeAttribute(backend));
}

/**
 * Fills the entry document's placeholders on the development server only.
 * Production builds keep them verbatim because the C++ servers fill them per response.
 */
export function entryPlaceholders(backend: string): Plugin {
  return {
    name: 'quillmere-entry-placeholders',
    apply: 'serve',
    transformIndexHtml: (html) => fillPlaceholders(html, backend),
  };
}
