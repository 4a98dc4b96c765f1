import { reportError } from '../errorReporting';
import { rowsOf, type IdeaHealthMetrics } from '../types/adminPanel';
import { calculateIdeaHealthMetrics as calculate } from './operations.generated';

/** The health row of every idea, computed on the server; dead first, the longest idle first. */
export async function calculateIdeaHealthMetrics(): Promise<IdeaHealthMetrics[]> {
  try {
    return rowsOf<IdeaHealthMetrics>(await calculate());
  } catch (error) {
    reportError(error, { component: 'ideaHealthService', function: 'calculateIdeaHealthMetrics' });
    throw error;
  }
}
