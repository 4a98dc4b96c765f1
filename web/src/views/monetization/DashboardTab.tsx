/** The hub's first tab: the four money cards, the runway and revenue trend, the chart and the quick actions. */
import { useCurrency } from '../../core/currency/CurrencyContext';
import type { Financials } from '../../core/types/financials';
import { FinancialChart } from './FinancialChart';
import { dashboardFigures, monthLabel, runwayFill, runwayText, runwayTone } from './financialRules';
import { CARD, HEADING } from './hubStyles';

export type QuickAction = 'revenue' | 'cost' | 'pathways';

const TONE_TEXT = { green: 'text-emerald-600 dark:text-emerald-400', red: 'text-red-600 dark:text-red-400' } as const;
const BAR_TONE = { green: 'bg-emerald-500', yellow: 'bg-amber-400', red: 'bg-red-500' } as const;

function FigureCard({ title, value, subtitle, tone }: { title: string; value: string; subtitle: string; tone: 'green' | 'red' }) {
  return (
    <div className={`${CARD} p-4`} data-testid="figure-card">
      <p className="text-sm text-slate-500 dark:text-slate-400">{title}</p>
      <p className={`mt-1 text-2xl font-bold ${TONE_TEXT[tone]}`}>{value}</p>
      <p className="mt-1 text-xs text-slate-500 dark:text-slate-400">{subtitle}</p>
    </div>
  );
}

export function DashboardTab({ financials, onQuickAction }: { financials: Financials; onQuickAction: (action: QuickAction) => void }) {
  const { formatCurrency } = useCurrency();
  const figures = dashboardFigures(financials);
  const tone = runwayTone(figures.runway);
  const history = (financials.revenueHistory ?? []).slice(-6);
  const profitable = figures.netProfit >= 0;
  const actions: { action: QuickAction; icon: string; label: string; line: string }[] = [
    { action: 'revenue', icon: '💵', label: 'Add Revenue', line: 'Record new revenue stream' },
    { action: 'cost', icon: '🧾', label: 'Add Expense', line: 'Track new cost' },
    { action: 'pathways', icon: '🛤️', label: 'View Pathways', line: 'Explore monetization options' },
  ];
  return (
    <div className="space-y-6">
      <section>
        <h2 className={HEADING}>Financial Overview</h2>
        <div className="mt-3 grid gap-4 sm:grid-cols-2 xl:grid-cols-4">
          <FigureCard title="Monthly Recurring Revenue (MRR)" value={formatCurrency(figures.mrr)} subtitle="Current monthly recurring revenue" tone="green" />
          <FigureCard title="Annual Recurring Revenue (ARR)" value={formatCurrency(figures.arr)} subtitle="Projected annual revenue" tone="green" />
          <FigureCard title="Total Costs" value={formatCurrency(figures.totalCosts)} subtitle="Monthly operating costs" tone="red" />
          <FigureCard
            title="Net Profit"
            value={formatCurrency(figures.netProfit)}
            subtitle={profitable ? 'Positive cash flow' : 'Negative cash flow'}
            tone={profitable ? 'green' : 'red'}
          />
        </div>
      </section>

      <div className="grid gap-6 lg:grid-cols-2 lg:items-start">
        <section className={`${CARD} p-5`}>
          <h2 className={HEADING}>Financial Health</h2>
          <div className="mt-4">
            <div className="flex justify-between text-sm">
              <span className="font-medium text-slate-700 dark:text-slate-200">Runway</span>
              <span className="text-slate-600 dark:text-slate-300">{runwayText(figures.runway)}</span>
            </div>
            <div
              className="mt-2 h-2.5 w-full overflow-hidden rounded-full bg-slate-200 dark:bg-slate-700"
              role="meter"
              aria-label="Runway"
              aria-valuemin={0}
              aria-valuemax={24}
              aria-valuenow={Math.min(figures.runway, 24)}
            >
              <div className={`h-full rounded-full ${BAR_TONE[tone]}`} data-tone={tone} style={{ width: `${runwayFill(figures.runway) * 100}%` }} />
            </div>
          </div>
          {history.length > 0 && (
            <div className="mt-5">
              <h3 className="text-sm font-semibold text-slate-700 dark:text-slate-200">Revenue Trend (Last 6 Months)</h3>
              <ul className="mt-2 space-y-1 text-sm">
                {history.map((point, index) => (
                  <li key={`${point.date}-${index}`} className="flex justify-between text-slate-600 dark:text-slate-300">
                    <span>{monthLabel(point.date)}</span>
                    <span>{formatCurrency(point.totalRevenue)}</span>
                  </li>
                ))}
              </ul>
            </div>
          )}
        </section>
        <section className={`${CARD} p-5`}>
          <h2 className={HEADING}>Revenue and Costs</h2>
          <div className="mt-3">
            <FinancialChart figures={figures} />
          </div>
        </section>
      </div>

      <section>
        <h2 className={HEADING}>Quick Actions</h2>
        <div className="mt-3 grid gap-4 sm:grid-cols-3">
          {actions.map(({ action, icon, label, line }) => (
            <button
              key={action}
              type="button"
              onClick={() => onQuickAction(action)}
              className={`${CARD} p-4 text-left transition hover:ring-2 hover:ring-emerald-400 focus-visible:ring-2 focus-visible:ring-emerald-400 focus-visible:outline-none`}
            >
              <span aria-hidden="true" className="text-2xl">
                {icon}
              </span>
              <span className="mt-1 block font-semibold text-slate-800 dark:text-slate-100">{label}</span>
              <span className="block text-sm text-slate-500 dark:text-slate-400">{line}</span>
            </button>
          ))}
        </div>
      </section>
    </div>
  );
}
