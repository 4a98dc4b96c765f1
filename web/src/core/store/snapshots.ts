import { decodeMap } from './codec';
import { DOCUMENT_ID_FIELD, fieldName, readField, type FieldInput } from './FieldPath';
import type { DocumentData, Query } from './query';
import { DocumentReference } from './references';
import type { WireChange, WireChangeType, WireDoc, WireMap } from './wire';

export interface SnapshotMetadata {
  /** True while the snapshot comes from the local cache and the server has not confirmed it yet. */
  readonly fromCache: boolean;
  /** Always false: this library only reads; writes are server operations and arrive as server data. */
  readonly hasPendingWrites: boolean;
}

export function snapshotMetadata(fromCache: boolean): SnapshotMetadata {
  return { fromCache, hasPendingWrites: false };
}

/** One document as read at one moment; `data()` is undefined when it does not exist. */
export class DocumentSnapshot<T = DocumentData> {
  constructor(
    readonly ref: DocumentReference<T>,
    /** The stored map in its wire encoding, decoded afresh by each `data()` call. */
    private readonly raw: WireMap | null,
    readonly metadata: SnapshotMetadata = snapshotMetadata(false),
  ) {}

  get id(): string {
    return this.ref.id;
  }

  exists(): this is QueryDocumentSnapshot<T> {
    return this.raw !== null;
  }

  /** A new copy on each call, so callers may change it freely. */
  data(): T | undefined {
    return this.raw === null ? undefined : (decodeMap(this.raw) as T);
  }

  /** The value at a dotted field path (or the id for documentId()); undefined when missing. */
  get(field: FieldInput): unknown {
    const name = fieldName(field);
    if (name === DOCUMENT_ID_FIELD) return this.id;
    return this.raw === null ? undefined : readField(decodeMap(this.raw), name);
  }
}

/** A document in query results: it always exists. */
export class QueryDocumentSnapshot<T = DocumentData> extends DocumentSnapshot<T> {
  override data(): T {
    return super.data() as T;
  }
}

export function documentSnapshotOf<T>(ref: DocumentReference<T>, doc: WireDoc | null, fromCache: boolean): DocumentSnapshot<T> {
  return new DocumentSnapshot<T>(ref, doc?.data ?? null, snapshotMetadata(fromCache));
}

function queryDocumentOf<T>(query: Query<T>, doc: WireDoc, metadata: SnapshotMetadata): QueryDocumentSnapshot<T> {
  return new QueryDocumentSnapshot<T>(new DocumentReference<T>(query.store, doc.path), doc.data, metadata);
}

export interface DocumentChange<T = DocumentData> {
  readonly type: WireChangeType;
  readonly doc: QueryDocumentSnapshot<T>;
  /** Index before this change, applying the earlier changes of the list first; -1 for "added". */
  readonly oldIndex: number;
  /** Index after this change; -1 for "removed". */
  readonly newIndex: number;
}

/** The results of a query at one moment, and what changed since the previous snapshot of the same listener. */
export class QuerySnapshot<T = DocumentData> {
  readonly docs: QueryDocumentSnapshot<T>[];
  readonly metadata: SnapshotMetadata;
  private changes: DocumentChange<T>[] | undefined;

  constructor(
    readonly query: Query<T>,
    docs: readonly WireDoc[],
    private readonly wireChanges: readonly WireChange[],
    fromCache: boolean,
  ) {
    this.metadata = snapshotMetadata(fromCache);
    this.docs = docs.map((doc) => queryDocumentOf(query, doc, this.metadata));
  }

  get size(): number {
    return this.docs.length;
  }

  get empty(): boolean {
    return this.docs.length === 0;
  }

  forEach(callback: (doc: QueryDocumentSnapshot<T>) => void): void {
    this.docs.forEach((doc) => callback(doc));
  }

  docChanges(): DocumentChange<T>[] {
    this.changes ??= this.wireChanges.map((change) => ({
      type: change.type,
      doc: queryDocumentOf(this.query, change.doc, this.metadata),
      oldIndex: change.oldIndex,
      newIndex: change.newIndex,
    }));
    return this.changes;
  }
}

