function usable(origin: string | undefined): origin is string {
  return origin !== undefined && origin !== '' && !origin.startsWith('__');
}

/**
 * The backend's origin, from the entry document's "quillmere-backend" meta tag,
 * which the C++ servers fill when they serve the page. Empty or an unreplaced
 * placeholder (the development server's page) falls back to the page's own origin.
 */
export function backendOrigin(): string {
  const content = document.querySelector<HTMLMetaElement>('meta[name="quillmere-backend"]')?.content.trim();
  const origin = usable(content) ? content : window.location.origin;
  return origin.replace(/\/+$/, '');
}

let resolved: string | undefined;

/** The origin as read once at startup; every later caller shares that value. */
export function resolvedBackendOrigin(): string {
  resolved ??= backendOrigin();
  return resolved;
}
