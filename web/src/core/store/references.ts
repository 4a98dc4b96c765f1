import { isCollectionPath, joinPath } from './paths';
import { Query, type DocumentData } from './query';
import { Store } from './Store';
import { invalidArgument } from './StoreError';

function lastSegment(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1);
}

function parentOf(path: string): string {
  return path.slice(0, Math.max(0, path.lastIndexOf('/')));
}

/** Points at one document, which may or may not exist. */
export class DocumentReference<T = DocumentData> {
  readonly type = 'document';
  /** Ties the data type to the reference without storing anything. */
  declare readonly dataType?: T;
  readonly id: string;

  constructor(
    readonly store: Store,
    /** e.g. "ideas/abc" */
    readonly path: string,
  ) {
    this.id = lastSegment(path);
  }

  get parent(): CollectionReference<T> {
    return new CollectionReference<T>(this.store, parentOf(this.path));
  }
}

/** Points at a collection; as a query it reads every document in it. */
export class CollectionReference<T = DocumentData> extends Query<T> {
  override readonly type = 'collection';
  readonly id: string;

  constructor(store: Store, path: string) {
    super(store, path);
    this.id = lastSegment(path);
  }

  /** e.g. "ideas/abc/messages" */
  get path(): string {
    return this.collectionPath;
  }

  /** The document a subcollection belongs to; null for a top-level collection. */
  get parent(): DocumentReference | null {
    const parent = parentOf(this.path);
    return parent === '' ? null : new DocumentReference(this.store, parent);
  }
}

type Parent = Store | DocumentReference<unknown> | CollectionReference<unknown>;

function resolve(parent: Parent, path: string | undefined, segments: readonly string[]): { store: Store; parts: string[] } {
  if (parent instanceof Store) {
    if (path === undefined) throw invalidArgument('A path is required');
    return { store: parent, parts: joinPath(path, segments) };
  }
  if (!(parent instanceof DocumentReference) && !(parent instanceof CollectionReference)) {
    throw invalidArgument('Expected the store, a document reference or a collection reference');
  }
  if (path === undefined) {
    throw invalidArgument('A document id is required: new documents get their ids from the server');
  }
  return { store: parent.store, parts: joinPath(parent.path, [path, ...segments]) };
}

/**
 * `collection(db, "ideas")`, `collection(db, "ideas", id, "messages")` or `collection(ideaRef, "messages")`.
 * `collection<Idea>(...)` declares the shape of its documents' data.
 */
// The non-generic overload comes first so that a call nested in another generic call still yields
// DocumentData instead of a type inferred from the surrounding call.
export function collection(parent: Parent, path: string, ...segments: string[]): CollectionReference;
export function collection<T>(parent: Parent, path: string, ...segments: string[]): CollectionReference<T>;
export function collection<T>(parent: Parent, path: string, ...segments: string[]): CollectionReference<T> {
  const { store, parts } = resolve(parent, path, segments);
  if (!isCollectionPath(parts)) {
    throw invalidArgument(`"${parts.join('/')}" is not a collection path: it needs an odd number of segments`);
  }
  return new CollectionReference<T>(store, parts.join('/'));
}

/** `doc(db, "ideas/abc")`, `doc(db, "ideas", "abc")` or `doc(ideasRef, "abc")`; `doc<Idea>(...)` declares its data. */
export function doc<T>(parent: CollectionReference<T>, path?: string, ...segments: string[]): DocumentReference<T>;
export function doc(parent: Parent, path?: string, ...segments: string[]): DocumentReference;
export function doc<T>(parent: Parent, path?: string, ...segments: string[]): DocumentReference<T>;
export function doc<T>(parent: Parent, path?: string, ...segments: string[]): DocumentReference<T> {
  const { store, parts } = resolve(parent, path, segments);
  if (isCollectionPath(parts)) {
    throw invalidArgument(`"${parts.join('/')}" is not a document path: it needs an even number of segments`);
  }
  return new DocumentReference<T>(store, parts.join('/'));
}
