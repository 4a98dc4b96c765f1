export interface ErrorReportOptions {
  component?: string;
  function?: string;
  context?: Record<string, unknown>;
}

function describe(error: unknown): string {
  if (error instanceof Error) return error.message;
  try {
    return String(error);
  } catch {
    // e.g. an object without a prototype, which has no text form
    return Object.prototype.toString.call(error);
  }
}

/** Logs an error with where it happened; never throws, so it is safe inside catch blocks. */
export function reportError(error: unknown, options: ErrorReportOptions = {}): void {
  try {
    const component = options.component ?? 'Unknown Component';
    const fn = options.function ?? 'Unknown Function';
    console.error(`[Error] in ${component} -> ${fn}(): ${describe(error)}`);
    if (options.context !== undefined) console.error('  [Context]:', options.context);
    // The whole object, so the console shows its stack.
    console.error(error);
  } catch {
    // Reporting must never become a second failure.
  }
}
