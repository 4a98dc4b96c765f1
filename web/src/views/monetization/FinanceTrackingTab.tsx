/**
 * Revenue and cost tracking. The tab edits its own copy taken when it opens; "Save Changes" sends
 * only the lines added, changed or removed since then, so lines other members saved meanwhile stay.
 */
import { useCallback, useState } from 'react';
import { useCurrency } from '../../core/currency/CurrencyContext';
import { saveFinanceEntries } from '../../core/services/financialsService';
import type { CostItem, Financials, RevenueStream } from '../../core/types/financials';
import { CostLineEditor, RevenueLineEditor } from './FinanceLineEditors';
import { dashboardFigures, lineChanges, newCostItem, newRevenueStream } from './financialRules';
import { CARD, HEADING, PRIMARY, SECONDARY } from './hubStyles';
import type { HubToasts } from './hubToasts';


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


export function FinanceTrackingTab({ ideaId, financials, canEdit, startWith, toasts }: FinanceTrackingTabProps) {
  const { formatCurrency } = useCurrency();
  const [saved, setSaved] = useState<Lines>(() => ({ revenue: financials.revenueStreams, costs: financials.costStructure }));
  const [lines, setLines] = useState<Lines>(() => ({
    revenue: canEdit && startWith === 'revenue' ? [...financials.revenueStreams, newRevenueStream()] : financials.revenueStreams,
    costs: canEdit && startWith === 'cost' ? [...financials.costStructure, newCostItem()] : financials.costStructure,
  }));
  const [saving, setSaving] = useState(false);
  const figures = dashboardFigures({ ...financials, revenueStreams: lines.revenue, costStructure: lines.costs });

  const editRevenue = useCallback(
    (id: string, change: Partial<RevenueStream>) =>
      setLines((current) => ({ ...current, revenue: current.revenue.map((line) => (line.id === id ? { ...line, ...change } : line)) })),
    [],
  );
  const editCost = useCallback(
    (id: string, change: Partial<CostItem>) =>
      setLines((current) => ({ ...current, costs: current.costs.map((line) => (line.id === id ? { ...line, ...change } : line)) })),
    [],
  );
  const removeRevenue = useCallback((id: string) => setLines((current) => ({ ...current, revenue: current.revenue.filter((line) => line.id !== id) })), []);
  const removeCost = useCallback((id: string) => setLines((current) => ({ ...current, costs: current.costs.filter((line) => line.id !== id) })), []);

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
              <RevenueLineEditor key={stream.id} stream={stream} onEdit={editRevenue} onRemove={removeRevenue} />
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
              <CostLineEditor key={item.id} item={item} onEdit={editCost} onRemove={removeCost} />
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
