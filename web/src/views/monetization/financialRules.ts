/**
 * The monetization hub's arithmetic and list rules: the dashboard figures, the runway bar, the
 * recurring revenue a save stores, votes on models, and the changes a finance save sends.
 */
import { randomId } from '../../core/utils/randomId';
import type { CostItem, FinanceLineChanges, FinancialComment, Financials, ModelVote, RevenueStream } from '../../core/types/financials';
import { isMonetizationUnlocked } from '../ideas/detail/ideaPageRules';

export const EMPTY_FINANCIALS: Financials = { monetizationPlan: '', revenueStreams: [], costStructure: [] };

/** The idea's stored record, or a new one; lists that are missing or malformed count as empty. */
export function financialsOf(stored: unknown): Financials {
  if (typeof stored !== 'object' || stored === null) return EMPTY_FINANCIALS;
  const record = stored as Partial<Financials>;
  return {
    ...record,
    monetizationPlan: typeof record.monetizationPlan === 'string' ? record.monetizationPlan : '',
    revenueStreams: Array.isArray(record.revenueStreams) ? record.revenueStreams : [],
    costStructure: Array.isArray(record.costStructure) ? record.costStructure : [],
  };
}

const amountOf = (line: { amount: unknown }) => (typeof line.amount === 'number' && Number.isFinite(line.amount) ? line.amount : 0);
const sum = (lines: readonly { amount: unknown }[]) => lines.reduce((total, line) => total + amountOf(line), 0);

/** Recurring unless explicitly false. */
export const isRecurringCost = (item: CostItem) => item.recurring !== false;

export interface DashboardFigures {
  mrr: number;
  arr: number;
  totalRevenue: number;
  totalCosts: number;
  netProfit: number;
  recurringCosts: number;
  /** Months of recurring costs the total revenue covers; 0 when there are no recurring costs. */
  runway: number;
}

export function dashboardFigures(financials: Financials): DashboardFigures {
  const mrr = typeof financials.currentMRR === 'number' ? financials.currentMRR : 0;
  const arr = typeof financials.currentARR === 'number' && financials.currentARR !== 0 ? financials.currentARR : mrr * 12;
  const totalRevenue = sum(financials.revenueStreams);
  const totalCosts = sum(financials.costStructure);
  const recurringCosts = sum(financials.costStructure.filter(isRecurringCost));
  return {
    mrr,
    arr,
    totalRevenue,
    totalCosts,
    netProfit: totalRevenue - totalCosts,
    recurringCosts,
    runway: recurringCosts > 0 ? totalRevenue / recurringCosts : 0,
  };
}

export function runwayText(runway: number): string {
  return runway === 0 ? 'N/A' : `${runway.toFixed(1)} months`;
}

/** The bar's filled share (0..1): 24 months fill it. */
export function runwayFill(runway: number): number {
  return Math.min(runway / 24, 1);
}

export type RunwayTone = 'green' | 'yellow' | 'red';
export function runwayTone(runway: number): RunwayTone {
  if (runway >= 12) return 'green';
  if (runway >= 6) return 'yellow';
  return 'red';
}

/** MRR from recurring and subscription revenue, ARR twelve times it (what a finance save stores). */
export function recurringRevenue(streams: readonly RevenueStream[]): { mrr: number; arr: number } {
  const mrr = sum(streams.filter((stream) => stream.category === 'recurring' || stream.category === 'subscription'));
  return { mrr, arr: mrr * 12 };
}

/** An entered amount; anything unreadable counts as 0. */
export function parseAmount(text: string): number {
  const value = Number.parseFloat(text);
  return Number.isFinite(value) ? value : 0;
}

export function newRevenueStream(now: Date = new Date()): RevenueStream {
  return { id: randomId(), name: '', description: '', amount: 0, date: now.toISOString(), category: 'recurring' };
}

export function newCostItem(now: Date = new Date()): CostItem {
  return { id: randomId(), name: '', type: 'fixed', amount: 0, date: now.toISOString(), category: 'Operations', recurring: true };
}

/**
 * What a save sends for one list: the lines that are new or changed since the tab took its copy,
 * and the ids of the lines removed since. The server applies them to the stored list, so lines
 * others saved in the meantime stay.
 */
export function lineChanges<Line extends { id: string }>(before: readonly Line[], after: readonly Line[]): LineChangeSet<Line> {
  const earlier = new Map(before.map((line) => [line.id, JSON.stringify(line)]));
  const kept = new Set(after.map((line) => line.id));
  return {
    upsert: after.filter((line) => earlier.get(line.id) !== JSON.stringify(line)),
    remove: before.filter((line) => !kept.has(line.id)).map((line) => line.id),
  };
}
type LineChangeSet<Line> = Required<FinanceLineChanges<Line>>;

export type VoteKind = ModelVote['vote'];

/** The same vote again withdraws it; another vote replaces it (its time stays); else a new vote is added. */
export function applyVote(votes: readonly ModelVote[], userId: string, modelId: string, vote: VoteKind, now: Date = new Date()): ModelVote[] {
  const existing = votes.find((entry) => entry.userId === userId && entry.modelId === modelId);
  if (existing === undefined) return [...votes, { userId, modelId, vote, createdAt: now.toISOString() }];
  if (existing.vote === vote) return votes.filter((entry) => entry !== existing);
  return votes.map((entry) => (entry === existing ? { ...entry, vote } : entry));
}

/** Upvotes minus downvotes. */
export function modelScore(votes: readonly ModelVote[], modelId: string): number {
  return votes.reduce((score, entry) => (entry.modelId !== modelId ? score : score + (entry.vote === 'upvote' ? 1 : -1)), 0);
}

export function viewerVote(votes: readonly ModelVote[], userId: string, modelId: string): VoteKind | null {
  return votes.find((entry) => entry.userId === userId && entry.modelId === modelId)?.vote ?? null;
}

export const pathwayComments = (comments: readonly FinancialComment[] | undefined) =>
  (comments ?? []).filter((comment) => comment.section === 'pathways');

/** The hub opens from "MVP Development" on, in the stages' order; an unknown stage stays shut. */
export function hubIsOpen(stage: string | undefined): boolean {
  return isMonetizationUnlocked(stage ?? '');
}

/** "Mar 2026" for a revenue-history date. */
export function monthLabel(date: string): string {
  const parsed = new Date(date);
  if (Number.isNaN(parsed.getTime())) return date;
  return parsed.toLocaleDateString('en-US', { month: 'short', year: 'numeric' });
}
