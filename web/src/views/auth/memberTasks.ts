import { collection, db, getDocs, query, where } from '../../core/store';
import type { MemberTask } from './onboardingPlan';

/** The tasks of this idea that are assigned to this member. */
export async function findMemberTasks(ideaId: string, userId: string): Promise<MemberTask[]> {
  const tasks = collection<Omit<MemberTask, 'id'>>(db, 'tasks');
  const snapshot = await getDocs(query(tasks, where('ideaId', '==', ideaId), where('assigneeIds', 'array-contains', userId)));
  return snapshot.docs.map((task) => ({ ...task.data(), id: task.id }));
}
