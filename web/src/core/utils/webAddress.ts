/**
 * Whether a stored address may be opened or linked: only web addresses, never a "javascript:" or
 * data address, which would run in the window.
 */
export function isWebAddress(url: string | undefined): url is string {
  if (url === undefined || url.trim() === '') return false;
  try {
    const { protocol } = new URL(url.trim());
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}
