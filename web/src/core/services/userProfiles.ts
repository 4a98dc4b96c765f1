import {
  MAX_IN_VALUES,
  collection,
  db,
  doc,
  documentId,
  getDoc,
  getDocs,
  limit,
  orderBy,
  query,
  startAfter,
  where,
  type DocumentSnapshot,
  type QueryConstraint,
  type QueryDocumentSnapshot,
} from '../store';
import { UserRole, type UserProfile, type UserProfileData } from '../types/user';

const USERS = 'users';

/** Roles that make a profile findable; guests and users without a role never appear. */
const FINDABLE_ROLES: readonly UserRole[] = [UserRole.IC, UserRole.Executor, UserRole.Admin];

function profileOf(snapshot: DocumentSnapshot<UserProfileData>): UserProfile {
  return { ...(snapshot.data() as UserProfileData), id: snapshot.id };
}

/** The profile of an account, or null when the id is empty or there is no such profile. */
export async function getUser(userId: string): Promise<UserProfile | null> {
  if (userId === '') return null;
  const snapshot = await getDoc(doc<UserProfileData>(db, USERS, userId));
  return snapshot.exists() ? profileOf(snapshot) : null;
}

/** The first profile whose `username` is exactly this text, or null. */
export async function getUserByUsername(username: string): Promise<UserProfile | null> {
  const users = collection<UserProfileData>(db, USERS);
  const snapshot = await getDocs(query(users, where('username', '==', username), limit(1)));
  const first = snapshot.docs[0];
  return first === undefined ? null : profileOf(first);
}

/**
 * The profiles of these accounts, one query per group of 30 ids (the largest "in" list),
 * concatenated in group order; ids without a profile are skipped.
 */
export async function getUsersByIds(userIds: readonly string[]): Promise<UserProfile[]> {
  // An empty id names no document, and the store refuses it in an "in" list.
  const ids = userIds.filter((id) => id !== '');
  const groups: string[][] = [];
  for (let start = 0; start < ids.length; start += MAX_IN_VALUES) groups.push(ids.slice(start, start + MAX_IN_VALUES));
  const users = collection<UserProfileData>(db, USERS);
  const pages = await Promise.all(groups.map((group) => getDocs(query(users, where(documentId(), 'in', group)))));
  return pages.flatMap((page) => page.docs.map(profileOf));
}

export interface PeopleFilters {
  /** A `Domain` value, or "all" / missing for any. */
  domain?: string;
  /** A `CommitmentLevel` value, or "all" / missing for any. */
  commitment?: string;
  /** "name" sorts the page by display name; anything else by level, highest first. */
  sortBy?: string;
}

export interface PeoplePage {
  users: UserProfile[];
  /** The cursor for the next page: the page's last document in document-id order, or null when empty. */
  lastVisible: QueryDocumentSnapshot<UserProfileData> | null;
  /** True when the page is full, so another page may follow. */
  hasMore: boolean;
}

const byName = (a: UserProfile, b: UserProfile) => (a.displayName ?? '').localeCompare(b.displayName ?? '');
const byLevelDescending = (a: UserProfile, b: UserProfile) => (b.level ?? 0) - (a.level ?? 0);

/**
 * One page of people with a role, matching the filters, in document-id order; the page itself is
 * then sorted for display. Pages follow document-id order, so the sort never reorders across pages.
 */
export async function findPeople(
  filters: PeopleFilters = {},
  pageSize = 20,
  startAfterDoc: DocumentSnapshot<unknown> | null = null,
): Promise<PeoplePage> {
  const constraints: QueryConstraint[] = [where('role', 'in', [...FINDABLE_ROLES])];
  if (filters.domain !== undefined && filters.domain !== '' && filters.domain !== 'all') {
    constraints.push(where('domains', 'array-contains', filters.domain));
  }
  if (filters.commitment !== undefined && filters.commitment !== '' && filters.commitment !== 'all') {
    constraints.push(where('commitment', '==', filters.commitment));
  }
  constraints.push(orderBy(documentId()), limit(pageSize));
  if (startAfterDoc !== null) constraints.push(startAfter(startAfterDoc));

  const snapshot = await getDocs(query(collection<UserProfileData>(db, USERS), ...constraints));
  const users = snapshot.docs.map(profileOf);
  users.sort(filters.sortBy === 'name' ? byName : byLevelDescending);
  return {
    users,
    lastVisible: snapshot.docs.at(-1) ?? null,
    hasMore: snapshot.docs.length === pageSize,
  };
}
