const UNKNOWN = 'Unknown error';

/** The `code` a failure carries (the server's error code, an auth code), when it is a text. */
export function errorCode(error: unknown): string | undefined {
  if (typeof error !== 'object' || error === null) return undefined;
  const code = (error as { code?: unknown }).code;
  return typeof code === 'string' ? code : undefined;
}

/**
 * Whether a live listener ended because its viewer may no longer read what it follows (they left
 * the team, the idea turned private): an expected end, not a failure to report.
 */
export function isAccessLost(error: unknown): boolean {
  return errorCode(error) === 'permission-denied';
}

/** The message of a failure: an Error's, a record's `message` text, or a thrown text itself. */
export function errorMessage(error: unknown): string | undefined {
  if (error instanceof Error) return error.message;
  if (typeof error === 'object' && error !== null) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === 'string') return message;
  }
  return typeof error === 'string' ? error : undefined;
}

function textOf(value: unknown): string {
  try {
    return String(value);
  } catch {
    return '';
  }
}

function stringProperty(error: object, key: 'stack' | 'message'): string {
  const value = (error as Record<string, unknown>)[key];
  return typeof value === 'string' ? value : '';
}

/** The text that best explains a thrown value: the string itself, else its stack, message or text form. */
export function describeFailure(error: unknown): string {
  if (error === null || error === undefined) return UNKNOWN;
  if (typeof error === 'string') return error || UNKNOWN;
  if (typeof error === 'object') {
    const detail = stringProperty(error, 'stack') || stringProperty(error, 'message');
    if (detail) return detail;
  }
  return textOf(error) || UNKNOWN;
}

/** Failure details are only shown to someone running the interface on their own machine. */
export function isDeveloperHost(hostname: string): boolean {
  return hostname === 'localhost' || hostname === '127.0.0.1';
}

/** What the failure screen shows below its message, or null to show nothing. */
export function detailToShow(error: unknown, hostname: string): string | null {
  return isDeveloperHost(hostname) ? describeFailure(error) : null;
}
