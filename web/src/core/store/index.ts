import { getStore, type Store } from './Store';

export { Timestamp } from './Timestamp';
export { StoreError, STORE_ERROR_CODES, type StoreErrorCode } from './StoreError';
export { encodeValue, decodeValue, type StoreValue } from './codec';
export { FieldPath, documentId, type FieldInput } from './FieldPath';
export {
  Query,
  query,
  where,
  orderBy,
  limit,
  startAfter,
  MAX_IN_VALUES,
  type DocumentData,
  type QueryConstraint,
  type WhereFilterOp,
  type OrderByDirection,
} from './query';
export { CollectionReference, DocumentReference, collection, doc } from './references';
export {
  DocumentSnapshot,
  QueryDocumentSnapshot,
  QuerySnapshot,
  type DocumentChange,
  type SnapshotMetadata,
} from './snapshots';
export { getDoc, getDocs } from './reads';
export { onSnapshot, type Unsubscribe } from './onSnapshot';
export { LiveConnection, type LiveConnectionOptions } from './LiveConnection';
export type { LiveSocket, LiveSocketConstructor } from './liveSocket';
export { Store, getStore, startStore, type StoreOptions } from './Store';
export { authAccountChanged, onSessionEndedByServer, setAuthTokenProvider, type AuthTokenProvider } from './authToken';
export { callBackend } from './backendCall';

/** The app's store handle, for `collection(db, "ideas")`; creating it opens nothing. */
export const db: Store = getStore();
