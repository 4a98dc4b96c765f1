/**
 * Revenue and cost tracking. The tab edits its own copy taken when it opens; "Save Changes" sends
 * only the lines added, changed or removed since then, so lines other members saved meanwhile stay.
 */
import { useState } from 'react';
import { useCurrency } from '../../core/currency/CurrencyContext';
import { saveFinanceEntries } from '../../core/services/financialsService';
import type { CostCategory, CostItem, CostType, Financials, RevenueCategory, RevenueStream } from '../../core/types/financials';
import { dashboardFigures, lineChanges, newCostItem, newRevenueStream, parseAmount } from './financialRules';
import { CARD, FIELD, HEADING, LABEL, PRIMARY, SECONDARY } from './hubStyles';
import type { HubToasts } from './hubToasts';

const REVENUE_CATEGORIES: [RevenueCategory, string][] = [
  ['recurring', 'Recurring'],
  ['subscription', 'Subscription'],
  ['one-time', 'One-time'],
  ['commission', 'Commission'],
];
const COST_TYPES: [CostType, string][] = [
  ['fixed', 'Fixed'],
  ['variable', 'Variable'],
];
const COST_CATEGORIES: CostCategory[] = ['R&D', 'Marketing', 'Operations', 'Infrastructure', 'Legal', 'Other'];

export interface FinanceTrackingTabProps {
  ideaId: string;
  financials: Financials;
  canEdit: boolean;
  /** A quick action from the dashboard: start with a blank line of this kind (editors only). */
  startWith: 'revenue' | 'cost' | null;
  toasts: HubToasts;
}

interface Lines {
  revenue: RevenueStream[];
  costs: CostItem[];
}

function Field({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <label className="block">
      <span className={LABEL}>{label}</span>
      {children}
    </label>
  );
}

export function FinanceTrackingTab({ ideaId, financials, canEdit, startWith, toasts }: FinanceTrackingTabProps) {
  const { formatCurrency } = useCurrency();
  const [saved, setSaved] = useState<Lines>(() => ({ revenue: financials.revenueStreams, costs: financials.costStructure }));
  const [lines, setLines] = useState<Lines>(() => ({
    revenue: canEdit && startWith === 'revenue' ? [...financials.revenueStreams, newRevenueStream()] : financials.revenueStreams,
    costs: canEdit && startWith === 'cost' ? [...financials.costStructure, newCostItem()] : financials.costStructure,
  }));
  const [saving, setSaving] = useState(false);
  const figures = dashboardFigures({ ...financials, revenueStreams: lines.revenue, costStructure: lines.costs });

  const editRevenue = (id: string, change: Partial<RevenueStream>) =>
    setLines((current) => ({ ...current, revenue: current.revenue.map((line) => (line.id === id ? { ...line, ...change } : line)) }));
  const editCost = (id: string, change: Partial<CostItem>) =>
    setLines((current) => ({ ...current, costs: current.costs.map((line) => (line.id === id ? { ...line, ...change } : line)) }));

  const save = async () => {
    setSaving(true);
    try {
      const stored = await saveFinanceEntries(ideaId, lineChanges(saved.revenue, lines.revenue), lineChanges(saved.costs, lines.costs));
      const next = { revenue: stored.revenueStreams, costs: stored.costStructure };
      setSaved(next);
      setLines(next);
      toasts.saved();
    } catch (error) {
      toasts.saveFailed(error);
    } finally {
      setSaving(false);
    }
  };

  const profitTone = figures.netProfit >= 0 ? 'text-emerald-600 dark:text-emerald-400' : 'text-red-600 dark:text-red-400';
  return (
    <div className="space-y-6">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h2 className={HEADING}>Finance Tracking</h2>
        {canEdit && (
          <button type="button" className={PRIMARY} disabled={saving} onClick={() => void save()}>
            {saving ? 'Saving...' : 'Save Changes'}
          </button>
        )}
      </div>

      <div className="grid gap-4 sm:grid-cols-3">
        {[
          ['Total Revenue', formatCurrency(figures.totalRevenue), 'text-emerald-600 dark:text-emerald-400'],
          ['Total Costs', formatCurrency(figures.totalCosts), 'text-red-600 dark:text-red-400'],
          ['Net Profit', formatCurrency(figures.netProfit), profitTone],
        ].map(([title, value, tone]) => (
          <div key={title} className={`${CARD} p-4`}>
            <p className="text-sm text-slate-500 dark:text-slate-400">{title}</p>
            <p className={`mt-1 text-xl font-bold ${tone}`}>{value}</p>
          </div>
        ))}
      </div>

      <section className={`${CARD} p-5`} aria-label="Revenue Streams">
        <div className="flex items-center justify-between">
          <h3 className="font-semibold text-slate-800 dark:text-slate-100">Revenue Streams</h3>
          {canEdit && (
            <button type="button" className={SECONDARY} onClick={() => setLines((current) => ({ ...current, revenue: [...current.revenue, newRevenueStream()] }))}>
              + Add Revenue
            </button>
          )}
        </div>
        {lines.revenue.length === 0 && <p className="mt-3 text-sm text-slate-500 dark:text-slate-400">No revenue streams added yet.</p>}
        <ul className="mt-3 space-y-3">
          {lines.revenue.map((stream) =>
            canEdit ? (
              <li key={stream.id} className="rounded-xl border border-slate-200 p-3 dark:border-slate-700" data-testid="revenue-line">
                <div className="grid gap-3 sm:grid-cols-[2fr_1fr_1fr_auto] sm:items-end">
                  <Field label="Name">
                    <input className={FIELD} value={stream.name} placeholder="e.g., Subscription Revenue" onChange={(event) => editRevenue(stream.id, { name: event.target.value })} />
                  </Field>
                  <Field label="Amount">
                    <input
                      className={FIELD}
                      type="number"
                      value={String(stream.amount)}
                      onChange={(event) => editRevenue(stream.id, { amount: parseAmount(event.target.value) })}
                    />
                  </Field>
                  <Field label="Category">
                    <select className={FIELD} value={stream.category} onChange={(event) => editRevenue(stream.id, { category: event.target.value as RevenueCategory })}>
                      {REVENUE_CATEGORIES.map(([value, label]) => (
                        <option key={value} value={value}>
                          {label}
                        </option>
                      ))}
                    </select>
                  </Field>
                  <button
                    type="button"
                    className="rounded-lg px-3 py-2 text-sm font-medium text-red-600 hover:bg-red-50 dark:text-red-400 dark:hover:bg-red-950"
                    onClick={() => setLines((current) => ({ ...current, revenue: current.revenue.filter((line) => line.id !== stream.id) }))}
                  >
                    Remove
                  </button>
                </div>
                <div className="mt-3">
                  <Field label="Description">
                    <textarea
                      className={FIELD}
                      rows={2}
                      value={stream.description}
                      placeholder="Additional details..."
                      onChange={(event) => editRevenue(stream.id, { description: event.target.value })}
                    />
                  </Field>
                </div>
              </li>
            ) : (
              <li key={stream.id} className="flex flex-wrap justify-between gap-2 rounded-xl border border-slate-200 p-3 text-sm dark:border-slate-700" data-testid="revenue-line">
                <span className="font-medium text-slate-800 dark:text-slate-100">{stream.name || 'Untitled'}</span>
                <span className="text-slate-600 dark:text-slate-300">
                  {formatCurrency(stream.amount)} · {stream.category || 'N/A'}
                </span>
              </li>
            ),
          )}
        </ul>
      </section>

      <section className={`${CARD} p-5`} aria-label="Cost Structure">
        <div className="flex items-center justify-between">
          <h3 className="font-semibold text-slate-800 dark:text-slate-100">Cost Structure</h3>
          {canEdit && (
            <button type="button" className={SECONDARY} onClick={() => setLines((current) => ({ ...current, costs: [...current.costs, newCostItem()] }))}>
              + Add Cost
            </button>
          )}
        </div>
        {lines.costs.length === 0 && <p className="mt-3 text-sm text-slate-500 dark:text-slate-400">No costs added yet.</p>}
        <ul className="mt-3 space-y-3">
          {lines.costs.map((item) =>
            canEdit ? (
              <li key={item.id} className="rounded-xl border border-slate-200 p-3 dark:border-slate-700" data-testid="cost-line">
                <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-[2fr_1fr_1fr_1fr_auto] lg:items-end">
                  <Field label="Name">
                    <input className={FIELD} value={item.name} placeholder="e.g., Server Costs" onChange={(event) => editCost(item.id, { name: event.target.value })} />
                  </Field>
                  <Field label="Amount">
                    <input className={FIELD} type="number" value={String(item.amount)} onChange={(event) => editCost(item.id, { amount: parseAmount(event.target.value) })} />
                  </Field>
                  <Field label="Type">
                    <select className={FIELD} value={item.type} onChange={(event) => editCost(item.id, { type: event.target.value as CostType })}>
                      {COST_TYPES.map(([value, label]) => (
                        <option key={value} value={value}>
                          {label}
                        </option>
                      ))}
                    </select>
                  </Field>
                  <Field label="Category">
                    <select className={FIELD} value={item.category} onChange={(event) => editCost(item.id, { category: event.target.value as CostCategory })}>
                      {COST_CATEGORIES.map((value) => (
                        <option key={value} value={value}>
                          {value}
                        </option>
                      ))}
                    </select>
                  </Field>
                  <button
                    type="button"
                    className="justify-self-start rounded-lg px-3 py-2 text-sm font-medium text-red-600 hover:bg-red-50 dark:text-red-400 dark:hover:bg-red-950"
                    onClick={() => setLines((current) => ({ ...current, costs: current.costs.filter((line) => line.id !== item.id) }))}
                  >
                    Remove
                  </button>
                </div>
                <label className="mt-3 flex items-center gap-2 text-sm text-slate-700 dark:text-slate-200">
                  <input type="checkbox" checked={item.recurring !== false} onChange={(event) => editCost(item.id, { recurring: event.target.checked })} />
                  Recurring (monthly)
                </label>
              </li>
            ) : (
              <li key={item.id} className="flex flex-wrap justify-between gap-2 rounded-xl border border-slate-200 p-3 text-sm dark:border-slate-700" data-testid="cost-line">
                <span className="font-medium text-slate-800 dark:text-slate-100">{item.name || 'Untitled'}</span>
                <span className="text-slate-600 dark:text-slate-300">
                  {formatCurrency(item.amount)} · {item.category || 'N/A'}
                </span>
              </li>
            ),
          )}
        </ul>
      </section>
    </div>
  );
}
