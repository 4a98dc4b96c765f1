import { encodeValue } from './codec';
import { checkQueryShape, cursorFields } from './queryShape';
import { invalidArgument } from './StoreError';
import type { WireFilter, WireOrder, WireQuery, WireValue } from './wire';

/** The parts of a document snapshot a cursor needs; kept structural so queries need not import snapshots. */
export interface CursorDocument {
  readonly id: string;
  readonly ref: { readonly path: string };
  exists(): boolean;
  /** The decoded value at a dotted field path, undefined when missing. */
  get(field: string): unknown;
}

/** Everything the constraints of a query have set so far. */
export interface QueryState {
  readonly filters: readonly WireFilter[];
  readonly orderBy: readonly WireOrder[];
  readonly limit: number | null;
  readonly cursor: CursorDocument | null;
}

export const EMPTY_QUERY_STATE: QueryState = { filters: [], orderBy: [], limit: null, cursor: null };

function parentPath(path: string): string {
  return path.slice(0, path.lastIndexOf('/'));
}

/** The cursor document's id, then its values for the ordered fields, in the order they are ordered by. */
function cursorValues(collection: string, cursor: CursorDocument, fields: readonly string[]): WireValue[] {
  if (!cursor.exists()) throw invalidArgument(`startAfter() needs an existing document, "${cursor.id}" does not exist`);
  if (parentPath(cursor.ref.path) !== collection) {
    throw invalidArgument(`startAfter() document "${cursor.ref.path}" is not in the queried collection "${collection}"`);
  }
  const values = fields.map((field) => {
    const value = cursor.get(field);
    if (value === undefined) {
      throw invalidArgument(`startAfter() document "${cursor.id}" has no field "${field}", which the query orders by`);
    }
    return encodeValue(value);
  });
  return [cursor.id, ...values];
}

/** The wire `Q` for a query, checked as the server would; parts the query does not set are left out. */
export function toWireQuery(collection: string, state: QueryState): WireQuery {
  checkQueryShape(state);
  const wire: WireQuery = { collection };
  if (state.filters.length > 0) wire.where = state.filters.map((filter) => [...filter]);
  if (state.orderBy.length > 0) wire.orderBy = state.orderBy.map((order) => [...order]);
  if (state.limit !== null) wire.limit = state.limit;
  if (state.cursor !== null) wire.startAfter = cursorValues(collection, state.cursor, cursorFields(state));
  return wire;
}
