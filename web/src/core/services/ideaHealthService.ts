import { reportError } from '../errorReporting';
import { rowsOf, type HealthFilter, type IdeaHealthMetrics } from '../types/adminPanel';
import { calculateIdeaHealthMetrics as calculate } from './operations.generated';

/** The health row of every idea, computed on the server; dead first, the longest idle first. */
export async function calculateIdeaHealthMetrics(): Promise<IdeaHealthMetrics[]> {
  try {
    return rowsOf<IdeaHealthMetrics>(await calculate({}));
  } catch (error) {
    reportError(error, { component: 'ideaHealthService', function: 'calculateIdeaHealthMetrics' });
    throw error;
  }
}

export interface IdeaHealthPage {
  rows: IdeaHealthMetrics[];
  /** Ideas of the chosen class. */
  total: number;
  /** Ideas of each class, and of all. */
  extra: Record<HealthFilter, number>;
}

/** One page of the health rows of a class (or of all), in the table's order. */
export async function calculateIdeaHealthPage(healthStatus: HealthFilter, offset: number, limit: number): Promise<IdeaHealthPage> {
  const table = await calculate({ healthStatus, offset, limit });
  return {
    rows: rowsOf<IdeaHealthMetrics>(table),
    total: table.total ?? 0,
    extra: table.counts ?? { all: 0, dead: 0, struggling: 0, healthy: 0, 'high-potential': 0 },
  };
}
