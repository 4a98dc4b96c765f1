/**
 * The reads of `ideas` documents, checked by the server's read rules. Views that only read ideas
 * import this module rather than the whole data-access layer.
 */
import {
  collection,
  db,
  doc,
  getDoc,
  getDocs,
  limit as limitTo,
  orderBy,
  query,
  startAfter,
  where,
  type QueryConstraint,
  type QueryDocumentSnapshot,
} from '../store';
import { errorCode, errorMessage } from '../errorDetail';
import type { Idea, PublicIdeaFilters } from '../types/idea';

const ideas = () => collection(db, 'ideas');

function ideaOf(snapshot: { id: string; data(): unknown }): Idea {
  return { ...(snapshot.data() as Omit<Idea, 'id'>), id: snapshot.id };
}

/** One idea, or null when there is no such document. */
export async function getIdea(ideaId: string): Promise<Idea | null> {
  if (ideaId === '') return null;
  const snapshot = await getDoc(doc(ideas(), ideaId));
  return snapshot.exists() ? ideaOf(snapshot) : null;
}

/**
 * The ideas whose `field` matches this account. Someone else's are read as public ideas only: the
 * read rules let nobody but the account itself list its private ones.
 */
async function ideasWhere(field: 'icUserId' | 'executorIds', userId: string, publicOnly: boolean): Promise<Idea[]> {
  const match = field === 'icUserId' ? where(field, '==', userId) : where(field, 'array-contains', userId);
  const wanted = publicOnly ? query(ideas(), match, where('visibility', '==', 'public')) : query(ideas(), match);
  return (await getDocs(wanted)).docs.map(ideaOf);
}

/** Every idea this account owns, in any status (only the public ones with `publicOnly`). */
export function findIdeasByIcId(userId: string, publicOnly = false): Promise<Idea[]> {
  return ideasWhere('icUserId', userId, publicOnly);
}

/** Every idea whose team (`executorIds`) includes this account (only the public ones with `publicOnly`). */
export function findIdeasByExecutorId(userId: string, publicOnly = false): Promise<Idea[]> {
  return ideasWhere('executorIds', userId, publicOnly);
}

export async function countActiveIdeasByIcId(userId: string): Promise<number> {
  const snapshot = await getDocs(query(ideas(), where('icUserId', '==', userId), where('status', '==', 'active')));
  return snapshot.size;
}

export interface PublicIdeasPage {
  ideas: Idea[];
  lastVisible: QueryDocumentSnapshot | null;
  hasMore: boolean;
}

const isSet = (value: string | undefined): value is string => value !== undefined && value !== '' && value !== 'all';

export async function findPublicIdeas(
  filters: PublicIdeaFilters,
  limit: number,
  startAfterDoc?: QueryDocumentSnapshot | null,
): Promise<PublicIdeasPage> {
  const constraints: QueryConstraint[] = [where('visibility', '==', 'public'), where('status', '==', 'active')];
  if (isSet(filters.stage)) constraints.push(where('progressStage', '==', filters.stage));
  if (isSet(filters.commitment)) constraints.push(where('commitmentRequired', '==', filters.commitment));
  if (isSet(filters.domain)) constraints.push(where('skillsRequired', 'array-contains', filters.domain));
  if (isSet(filters.joinability)) constraints.push(where('joinability', '==', filters.joinability));
  const byDeadline = filters.sortBy === 'deadline' && Boolean(filters.deadline);
  constraints.push(orderBy(byDeadline ? 'deadline' : 'createdAt', 'desc'), limitTo(limit));
  if (startAfterDoc) constraints.push(startAfter(startAfterDoc));
  try {
    const snapshot = await getDocs(query(ideas(), ...constraints));
    return {
      ideas: snapshot.docs.map(ideaOf),
      lastVisible: snapshot.docs.at(-1) ?? null,
      hasMore: snapshot.size === limit,
    };
  } catch (error) {
    if (errorCode(error) === 'failed-precondition' || (errorMessage(error) ?? '').includes('index')) {
      console.error('Firestore index missing. Please create the required composite index:', error);
      throw new Error('Database index is missing. Please contact support or try different filters.');
    }
    throw error;
  }
}

export async function findRecentPublicIdeas(count: number, excludeIdeaId?: string): Promise<Idea[]> {
  const n = Math.min(count, 10);
  if (n <= 0) return [];
  const snapshot = await getDocs(
    query(ideas(), where('visibility', '==', 'public'), where('status', '==', 'active'), orderBy('createdAt', 'desc'), limitTo(n)),
  );
  return snapshot.docs.map(ideaOf).filter((idea) => idea.id !== excludeIdeaId);
}
