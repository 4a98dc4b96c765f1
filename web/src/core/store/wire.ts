import { StoreError } from './StoreError';

/** A value in the store's JSON encoding, as it travels on the wire and sits in the cache. */
export type WireValue = null | boolean | number | string | WireValue[] | WireMap;
export type WireMap = { [key: string]: WireValue };

/** `D` of the wire protocol: one stored document. */
export interface WireDoc {
  path: string;
  id: string;
  data: WireMap;
}

export type WireChangeType = 'added' | 'modified' | 'removed';

/** One entry of a live `changes` frame; indexes count in the result as it stands before this change. */
export interface WireChange {
  type: WireChangeType;
  doc: WireDoc;
  oldIndex: number;
  newIndex: number;
}

export type WireFilter = [field: string, op: string, value: WireValue];
export type WireOrder = [field: string, direction: 'asc' | 'desc'];

/** `Q` of the wire protocol. */
export interface WireQuery {
  collection: string;
  where?: WireFilter[];
  orderBy?: WireOrder[];
  limit?: number;
  startAfter?: WireValue[];
}

/** What a live listener follows: one document or one query. */
export type ListenTarget = { doc: string } | { query: WireQuery };

function malformed(what: string): StoreError {
  return new StoreError('internal', `The server sent a malformed ${what}`);
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Checks a `D` from the server; the data map itself is decoded later, when read. */
export function parseWireDoc(value: unknown): WireDoc {
  if (!isObject(value) || typeof value.path !== 'string' || typeof value.id !== 'string' || !isObject(value.data)) {
    throw malformed('document');
  }
  return { path: value.path, id: value.id, data: value.data as WireMap };
}

export function parseWireDocs(value: unknown): WireDoc[] {
  if (!Array.isArray(value)) throw malformed('document list');
  return value.map(parseWireDoc);
}

const CHANGE_TYPES: readonly string[] = ['added', 'modified', 'removed'] satisfies WireChangeType[];

function isIndex(value: unknown): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= -1;
}

export function parseWireChanges(value: unknown): WireChange[] {
  if (!Array.isArray(value)) throw malformed('change list');
  return value.map((change: unknown) => {
    if (
      !isObject(change) ||
      typeof change.type !== 'string' ||
      !CHANGE_TYPES.includes(change.type) ||
      !isIndex(change.oldIndex) ||
      !isIndex(change.newIndex)
    ) {
      throw malformed('change');
    }
    return {
      type: change.type as WireChangeType,
      doc: parseWireDoc(change.doc),
      oldIndex: change.oldIndex,
      newIndex: change.newIndex,
    };
  });
}
