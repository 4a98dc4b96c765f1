import { callBackend } from './backendCall';
import type { Query } from './query';
import type { DocumentReference } from './references';
import { allAdded } from './resultChanges';
import { DocumentSnapshot, QuerySnapshot, documentSnapshotOf } from './snapshots';
import { StoreError } from './StoreError';
import { parseWireDoc, parseWireDocs } from './wire';

function resultField(result: unknown, field: string): unknown {
  if (typeof result !== 'object' || result === null || !(field in result)) {
    throw new StoreError('internal', `The server's result has no "${field}"`);
  }
  return (result as Record<string, unknown>)[field];
}

/** Reads one document from the server. */
export async function getDoc<T>(ref: DocumentReference<T>): Promise<DocumentSnapshot<T>> {
  const result = await callBackend(ref.store, 'get', { path: ref.path });
  const doc = resultField(result, 'doc');
  return documentSnapshotOf(ref, doc === null ? null : parseWireDoc(doc), false);
}

/** Runs a query (or reads a whole collection) on the server; every document comes as "added". */
export async function getDocs<T>(query: Query<T>): Promise<QuerySnapshot<T>> {
  const result = await callBackend(query.store, 'query', query.toWire());
  const docs = parseWireDocs(resultField(result, 'docs'));
  return new QuerySnapshot(query, docs, allAdded(docs), false);
}
