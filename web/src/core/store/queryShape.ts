import { DOCUMENT_ID_FIELD } from './FieldPath';
import type { QueryState } from './queryState';
import { invalidArgument } from './StoreError';

/** Limits and combination rules the server enforces on a query. */
export const MAX_FILTERS = 32;
export const MAX_ORDER_BY = 8;

const RANGE_OPS: readonly string[] = ['<', '<=', '>', '>='];

function rangeField(state: QueryState): string | null {
  return state.filters.find(([, op]) => RANGE_OPS.includes(op))?.[0] ?? null;
}

/**
 * The fields a cursor carries values for: the orderBy fields, or the range field when there is no
 * orderBy, as the server orders by that then; never the id, which the cursor holds anyway.
 */
export function cursorFields(state: QueryState): string[] {
  const ordered = state.orderBy.length > 0 ? state.orderBy.map(([field]) => field) : [rangeField(state)];
  return ordered.filter((field): field is string => field !== null && field !== DOCUMENT_ID_FIELD);
}

/** Throws a StoreError ("invalid-argument") for a combination of constraints the server would refuse. */
export function checkQueryShape(state: QueryState): void {
  if (state.filters.length > MAX_FILTERS) throw invalidArgument(`A query has at most ${MAX_FILTERS} filters`);
  if (state.orderBy.length > MAX_ORDER_BY) throw invalidArgument(`A query has at most ${MAX_ORDER_BY} orderBy entries`);

  if (state.filters.filter(([, op]) => op === 'array-contains').length > 1) {
    throw invalidArgument('A query has at most one "array-contains" filter');
  }
  const range = rangeField(state);
  const otherRange = state.filters.find(([field, op]) => RANGE_OPS.includes(op) && field !== range);
  if (range !== null && otherRange !== undefined) {
    throw invalidArgument(`Range filters must all be on one field, not on "${range}" and "${otherRange[0]}"`);
  }

  const seen = new Set<string>();
  state.orderBy.forEach(([field], index) => {
    if (seen.has(field)) throw invalidArgument(`The query orders by "${field}" twice`);
    seen.add(field);
    if (field === DOCUMENT_ID_FIELD && index !== state.orderBy.length - 1) {
      throw invalidArgument('documentId() can only be the last orderBy');
    }
  });
  if (range !== null && state.orderBy.length > 0 && state.orderBy[0][0] !== range) {
    throw invalidArgument(`With a range filter on "${range}", the first orderBy must be "${range}"`);
  }
}
