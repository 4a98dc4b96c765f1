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

/** Every idea this account owns, in any status. */
export async function findIdeasByIcId(userId: string): Promise<IdeaRecord[]> {
  const snapshot = await getDocs(query(collection<IdeaData>(db, IDEAS), where('icUserId', '==', userId)));
  return snapshot.docs.map(ideaOf);
}

/** Every idea whose team (`executorIds`) includes this account. */
export async function findIdeasByExecutorId(userId: string): Promise<IdeaRecord[]> {
  const snapshot = await getDocs(query(collection<IdeaData>(db, IDEAS), where('executorIds', 'array-contains', userId)));
  return snapshot.docs.map(ideaOf);
}
