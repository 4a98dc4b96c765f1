/**
 * Links shared outside the app name a page by its path (such as "/idea/abc/public-square"), so
 * that the server can give the link its own preview; the app itself keeps its place in the
 * address's fragment. This turns such a path into the fragment form before the router starts.
 */

const SHARED_PAGE = /^\/idea\/[^/]+\/public-square\/?$/;

/** The address to show instead, or null when the address is already the app's own. */
export function appAddressForSharedLink(location: Pick<Location, 'pathname' | 'search' | 'hash'>): string | null {
  if (location.hash !== '' && location.hash !== '#') return null;
  if (!SHARED_PAGE.test(location.pathname)) return null;
  return `/${location.search}#${location.pathname.replace(/\/$/, '')}`;
}

export function adoptSharedLink(): void {
  const address = appAddressForSharedLink(window.location);
  if (address !== null) window.history.replaceState(null, '', address);
}
