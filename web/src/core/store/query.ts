import { encodeValue, type StoreValue } from './codec';
import { DOCUMENT_ID_FIELD, queryFieldName, type FieldInput } from './FieldPath';
import { segmentProblem } from './paths';
import { EMPTY_QUERY_STATE, toWireQuery, type CursorDocument, type QueryState } from './queryState';
import { invalidArgument } from './StoreError';
import type { Store } from './Store';
import type { WireQuery, WireValue } from './wire';

export type WhereFilterOp = '==' | '<' | '<=' | '>' | '>=' | 'in' | 'array-contains';
export type OrderByDirection = 'asc' | 'desc';

const FILTER_OPS: readonly string[] = ['==', '<', '<=', '>', '>=', 'in', 'array-contains'] satisfies WhereFilterOp[];
/** The server refuses larger "in" lists. */
export const MAX_IN_VALUES = 30;

/** Untyped document data: the default shape of every reference, query and snapshot. */
export type DocumentData = { [field: string]: StoreValue };

/** The results of a filtered, ordered and limited read of one collection. */
export class Query<T = DocumentData> {
  readonly type: 'query' | 'collection' = 'query';
  /** Ties the data type to the query without storing anything; results are decoded as `T`. */
  declare readonly dataType?: T;
  private wire: WireQuery | undefined;

  constructor(
    readonly store: Store,
    /** The path of the queried collection, e.g. "ideas/abc/messages". */
    readonly collectionPath: string,
    readonly state: QueryState = EMPTY_QUERY_STATE,
  ) {}

  /** The wire `Q`; throws a StoreError when the constraints do not fit together. */
  toWire(): WireQuery {
    this.wire ??= toWireQuery(this.collectionPath, this.state);
    return this.wire;
  }
}

/** One argument of `query()`; made by where(), orderBy(), limit() and startAfter(). */
export interface QueryConstraint {
  readonly type: 'where' | 'orderBy' | 'limit' | 'startAfter';
  /** Returns the state with this constraint added. */
  readonly apply: (state: QueryState) => QueryState;
}

/** A query over `ref` with the constraints added in order; checked at once, so mistakes surface here. */
export function query<T>(ref: Query<T>, ...constraints: QueryConstraint[]): Query<T> {
  const state = constraints.reduce((current, constraint) => constraint.apply(current), ref.state);
  const result = new Query<T>(ref.store, ref.collectionPath, state);
  result.toWire();
  return result;
}

function documentIdValue(value: unknown): string {
  if (typeof value !== 'string' || segmentProblem(value) !== null) {
    throw invalidArgument(`A documentId() filter needs document ids, got ${JSON.stringify(value) ?? String(value)}`);
  }
  return value;
}

function filterValue(field: string, op: WhereFilterOp, value: unknown): WireValue {
  if (op === 'in') {
    if (!Array.isArray(value)) throw invalidArgument(`An "in" filter on "${field}" needs a list of values`);
    if (value.length === 0 || value.length > MAX_IN_VALUES) {
      throw invalidArgument(`An "in" filter on "${field}" needs 1 to ${MAX_IN_VALUES} values, got ${value.length}`);
    }
    if (field === DOCUMENT_ID_FIELD) return value.map(documentIdValue);
  } else if (field === DOCUMENT_ID_FIELD) {
    if (op === 'array-contains') throw invalidArgument('"array-contains" cannot filter on documentId()');
    return documentIdValue(value);
  }
  return encodeValue(value);
}

export function where(field: FieldInput, op: WhereFilterOp, value: unknown): QueryConstraint {
  const name = queryFieldName(field);
  if (!FILTER_OPS.includes(op)) throw invalidArgument(`Unknown filter operator ${JSON.stringify(op)}`);
  const encoded = filterValue(name, op, value);
  return {
    type: 'where',
    apply: (state) => ({ ...state, filters: [...state.filters, [name, op, encoded]] }),
  };
}

export function orderBy(field: FieldInput, direction: OrderByDirection = 'asc'): QueryConstraint {
  const name = queryFieldName(field);
  if (direction !== 'asc' && direction !== 'desc') {
    throw invalidArgument(`Unknown order direction ${JSON.stringify(direction)}`);
  }
  return { type: 'orderBy', apply: (state) => ({ ...state, orderBy: [...state.orderBy, [name, direction]] }) };
}

export function limit(count: number): QueryConstraint {
  if (!Number.isInteger(count) || count <= 0) throw invalidArgument(`limit() needs a positive whole number, got ${count}`);
  return { type: 'limit', apply: (state) => ({ ...state, limit: count }) };
}

/**
 * Starts the results after this document: the cursor is its id and its values for the fields the
 * query orders by (the orderBy fields, or the range filter's field when there is no orderBy).
 */
export function startAfter(snapshot: CursorDocument): QueryConstraint {
  if (typeof snapshot !== 'object' || snapshot === null || typeof snapshot.exists !== 'function') {
    throw invalidArgument('startAfter() needs a document snapshot');
  }
  return { type: 'startAfter', apply: (state) => ({ ...state, cursor: snapshot }) };
}
