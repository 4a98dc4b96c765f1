const UNKNOWN = 'Unknown error';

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
