/** The error codes the server and this library use; the server sends a subset of them. */
export const STORE_ERROR_CODES = [
  'invalid-argument',
  'not-found',
  'permission-denied',
  'failed-precondition',
  'aborted',
  'resource-exhausted',
  'unavailable',
  'internal',
  'cancelled',
  'deadline-exceeded',
] as const;

export type StoreErrorCode = (typeof STORE_ERROR_CODES)[number];

export function isStoreErrorCode(value: unknown): value is StoreErrorCode {
  return typeof value === 'string' && (STORE_ERROR_CODES as readonly string[]).includes(value);
}

/** Every failure the store library reports, refused arguments included. */
export class StoreError extends Error {
  readonly code: StoreErrorCode;

  constructor(code: StoreErrorCode, message: string) {
    super(message);
    this.name = 'StoreError';
    this.code = code;
  }

  /** An error the server described; an unknown code becomes "internal" so callers can switch on `code`. */
  static fromServer(code: unknown, message: unknown): StoreError {
    const text = typeof message === 'string' && message !== '' ? message : 'The server reported an error';
    return new StoreError(isStoreErrorCode(code) ? code : 'internal', text);
  }
}

export function invalidArgument(message: string): StoreError {
  return new StoreError('invalid-argument', message);
}
