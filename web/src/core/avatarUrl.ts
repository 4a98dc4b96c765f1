import { resolvedBackendOrigin } from './backend';

/**
 * The address to load an avatar from. The server hands out root-relative addresses for the
 * avatars it draws ("/api/?name=..."); the interface may be served from another origin than the
 * backend, so those are prefixed with the backend's origin. Absolute addresses, data addresses
 * and protocol-relative ones ("//host/...") are left as they are.
 */
export function resolveAvatarUrl(url: string): string;
export function resolveAvatarUrl(url: string | null | undefined): string | undefined;
export function resolveAvatarUrl(url: string | null | undefined): string | undefined {
  if (url === null || url === undefined) return undefined;
  if (!url.startsWith('/') || url.startsWith('//')) return url;
  return `${resolvedBackendOrigin()}${url}`;
}
