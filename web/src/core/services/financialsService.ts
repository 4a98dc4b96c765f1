/**
 * The monetization hub's writes. Each changes one part of the idea's `financials` record inside a
 * server transaction (a vote, a comment, the revenue and cost lines, the recommended models), so
 * two members saving at the same moment both keep what they saved.
 */
import type { CostItem, FinanceLineChanges, FinancialComment, Financials, ModelVote, RevenueStream } from '../types/financials';
import type { MonetizationModel } from './geminiService';
import * as operations from './operations.generated';

/** Casts, changes or withdraws the viewer's vote; answers the stored votes. */
export function voteOnMonetizationModel(ideaId: string, userId: string, modelId: string, vote: ModelVote['vote']): Promise<ModelVote[]> {
  return operations.voteOnMonetizationModel({ ideaId, userId, modelId, vote });
}

/** Adds a "pathways" comment; the server names the author from their profile. */
export function addFinancialsComment(ideaId: string, userId: string, content: string): Promise<FinancialComment> {
  return operations.addFinancialsComment({ ideaId, userId, content, section: 'pathways' });
}

/** Applies the lines added, changed and removed; answers the stored record with the new MRR and ARR. */
export function saveFinanceEntries(
  ideaId: string,
  revenueStreams: FinanceLineChanges<RevenueStream>,
  costStructure: FinanceLineChanges<CostItem>,
): Promise<Financials> {
  return operations.saveFinanceEntries({ ideaId, revenueStreams, costStructure });
}

export async function saveMonetizationModels(ideaId: string, models: MonetizationModel[]): Promise<void> {
  await operations.saveMonetizationModels({ ideaId, models });
}
