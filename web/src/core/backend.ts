declare global {
  interface Window {
    /** Set by the desktop window when it shows a page it did not fill in itself (the dev server). */
    quillmereBackend?: string;
  }
}

function usable(origin: string | undefined): origin is string {
  return origin !== undefined && origin !== '' && !origin.startsWith('__');
}

/**
 * The backend's origin, from the entry document's "quillmere-backend" meta tag,
 * which the C++ servers fill when they serve the page. Empty or an unreplaced
 * placeholder falls back to the value the desktop window injected, then to the
 * page's own origin.
 */
export function backendOrigin(): string {
  const content = document.querySelector<HTMLMetaElement>('meta[name="quillmere-backend"]')?.content.trim();
  const injected = window.quillmereBackend?.trim();
  const origin = usable(content) ? content : usable(injected) ? injected : window.location.origin;
  return origin.replace(/\/+$/, '');
}

let resolved: string | undefined;

/** The origin as read once at startup; every later caller shares that value. */
export function resolvedBackendOrigin(): string {
  resolved ??= backendOrigin();
  return resolved;
}
