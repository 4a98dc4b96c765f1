/** A failure of an account request; `code` is the server's code as sent, e.g. "auth/invalid-credential". */
export class AuthError extends Error {
  readonly code: string;
  /** The HTTP status of the answer; 0 when the server was not reached or the client raised it. */
  readonly status: number;

  constructor(code: string, message: string, status = 0) {
    super(message);
    this.name = 'AuthError';
    this.code = code;
    this.status = status;
  }
}

/** The error codes this client raises itself, for failures the server never sees. */
export const CLIENT_AUTH_CODES = {
  networkFailed: 'auth/network-request-failed',
  popupBlocked: 'auth/popup-blocked',
  popupClosed: 'auth/popup-closed-by-user',
  internal: 'auth/internal-error',
} as const;
