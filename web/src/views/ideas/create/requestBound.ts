/**
 * The server refuses an operation request, and the store a record, larger than 1 MiB. Attached
 * files travel inside the idea record as data URLs, so a record over the bound is refused here
 * as a whole before it is sent, instead of being cut off on the way.
 */
export const MAX_REQUEST_BYTES = 1024 * 1024;

/** Room left for the request envelope around the record (operation arguments, ids). */
const ENVELOPE_BYTES = 4 * 1024;

export function exceedsRequestBound(record: unknown): boolean {
  return new TextEncoder().encode(JSON.stringify(record)).length > MAX_REQUEST_BYTES - ENVELOPE_BYTES;
}

/** Raised without a message, so each step shows its own generic failure text. */
export class RecordTooLargeError extends Error {
  constructor() {
    super('');
    this.name = 'RecordTooLargeError';
  }
}

export function ensureWithinRequestBound(record: unknown): void {
  if (exceedsRequestBound(record)) throw new RecordTooLargeError();
}
