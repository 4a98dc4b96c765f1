import { collection, db, doc, getDoc, getDocs, query, where, type DocumentSnapshot } from '../../core/store';
import type { IdeaProgressStage, IdeaStatus, IdeaVisibility } from '../../core/vocabulary.generated';

/**
 * The fields of an `ideas` document that the profile page and the new-member onboarding show,
 * plus `id`. The stored record has many more; they are carried along untyped.
 */
export interface IdeaRecord {
  id: string;
  title?: string;
  overview?: string;
  publicSummary?: string;
  icUserId?: string;
  executorIds?: string[];
  status?: IdeaStatus;
  visibility?: IdeaVisibility;
  progressStage?: IdeaProgressStage;
  progressPercentage?: number;
  coverImageUrl?: string;
}

type IdeaData = Omit<IdeaRecord, 'id'>;

const IDEAS = 'ideas';

function ideaOf(snapshot: DocumentSnapshot<IdeaData>): IdeaRecord {
  return { ...(snapshot.data() as IdeaData), id: snapshot.id };
}

/** One idea, or null when there is no such document. */
export async function getIdea(ideaId: string): Promise<IdeaRecord | null> {
  if (ideaId === '') return null;
  const snapshot = await getDoc(doc<IdeaData>(db, IDEAS, ideaId));
  return snapshot.exists() ? ideaOf(snapshot) : null;
}

/**
 * The ideas whose `field` matches this account. Someone else's are read as public ideas only: the
 * read rules let nobody but the account itself list its private ones.
 */
async function ideasWhere(field: 'icUserId' | 'executorIds', userId: string, publicOnly: boolean): Promise<IdeaRecord[]> {
  const ideas = collection<IdeaData>(db, IDEAS);
  const match = field === 'icUserId' ? where(field, '==', userId) : where(field, 'array-contains', userId);
  const wanted = publicOnly ? query(ideas, match, where('visibility', '==', 'public')) : query(ideas, match);
  const snapshot = await getDocs(wanted);
  return snapshot.docs.map(ideaOf);
}

/** Every idea this account owns, in any status (only the public ones with `publicOnly`). */
export function findIdeasByIcId(userId: string, publicOnly = false): Promise<IdeaRecord[]> {
  return ideasWhere('icUserId', userId, publicOnly);
}

/** Every idea whose team (`executorIds`) includes this account (only the public ones with `publicOnly`). */
export function findIdeasByExecutorId(userId: string, publicOnly = false): Promise<IdeaRecord[]> {
  return ideasWhere('executorIds', userId, publicOnly);
}
