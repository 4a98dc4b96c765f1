/**
 * An idea's `financials` record, kept by the monetization hub. Amounts are US-dollar values; the
 * server changes each part (votes, comments, revenue and cost lines, models) in its own
 * transaction, so members saving at once never drop each other's changes.
 */
import type { MonetizationModel } from '../services/geminiService';

export type RevenueCategory = 'recurring' | 'subscription' | 'one-time' | 'commission';
export type CostType = 'fixed' | 'variable';
export type CostCategory = 'R&D' | 'Marketing' | 'Operations' | 'Infrastructure' | 'Legal' | 'Other';

export interface RevenueStream {
  id: string;
  name: string;
  description: string;
  amount: number;
  /** ISO date-time of creation. */
  date: string;
  category: RevenueCategory;
}

export interface CostItem {
  id: string;
  name: string;
  type: CostType;
  amount: number;
  date: string;
  category: CostCategory;
  /** Anything but an explicit false counts as recurring. */
  recurring?: boolean;
}

export interface ModelVote {
  userId: string;
  modelId: string;
  vote: 'upvote' | 'downvote';
  createdAt: string;
}

export interface FinancialComment {
  id: string;
  userId: string;
  userName: string;
  userAvatarUrl: string;
  content: string;
  createdAt: string;
  section: string;
}

export interface RevenuePoint {
  date: string;
  totalRevenue: number;
}

export interface Financials {
  monetizationPlan: string;
  revenueStreams: RevenueStream[];
  costStructure: CostItem[];
  currentMRR?: number;
  currentARR?: number;
  revenueHistory?: RevenuePoint[];
  recommendedModels?: MonetizationModel[];
  modelVotes?: ModelVote[];
  comments?: FinancialComment[];
  lastUpdated?: string;
  updatedBy?: string;
}

/** What one save changes in a list of lines: lines added or replaced by id, and ids removed. */
export interface FinanceLineChanges<Line> {
  upsert?: Line[];
  remove?: string[];
}
