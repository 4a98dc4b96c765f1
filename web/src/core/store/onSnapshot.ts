import { reportError } from '../errorReporting';
import type { ResultView } from './LiveListener';
import type { Query } from './query';
import { DocumentReference } from './references';
import { DocumentSnapshot, QuerySnapshot, documentSnapshotOf } from './snapshots';
import type { StoreError } from './StoreError';

export type Unsubscribe = () => void;

function reportListenError(error: StoreError): void {
  reportError(error, { component: 'store', function: 'onSnapshot' });
}

/**
 * Follows a document or a query: `onNext` gets a snapshot now (from the cache, when it has one,
 * with `metadata.fromCache`) and after every change. An error ends the listener and goes to
 * `onError` (or the error log). The returned function stops listening.
 */
export function onSnapshot<T>(
  ref: DocumentReference<T>,
  onNext: (snapshot: DocumentSnapshot<T>) => void,
  onError?: (error: StoreError) => void,
): Unsubscribe;
export function onSnapshot<T>(
  query: Query<T>,
  onNext: (snapshot: QuerySnapshot<T>) => void,
  onError?: (error: StoreError) => void,
): Unsubscribe;
export function onSnapshot<T>(
  target: DocumentReference<T> | Query<T>,
  onNext: ((snapshot: DocumentSnapshot<T>) => void) | ((snapshot: QuerySnapshot<T>) => void),
  onError: (error: StoreError) => void = reportListenError,
): Unsubscribe {
  if (target instanceof DocumentReference) {
    const next = onNext as (snapshot: DocumentSnapshot<T>) => void;
    return target.store.live.listen(
      { doc: target.path },
      {
        next: (view: ResultView) => next(documentSnapshotOf(target, view.docs[0] ?? null, view.fromCache)),
        error: onError,
      },
    );
  }
  const next = onNext as (snapshot: QuerySnapshot<T>) => void;
  return target.store.live.listen(
    { query: target.toWire() },
    {
      next: (view: ResultView) => next(new QuerySnapshot(target, view.docs, view.changes, view.fromCache)),
      error: onError,
    },
  );
}
