/** The dashboard's picture of the money: revenue, costs and net profit side by side, in the viewer's currency. */
import { Bar, BarChart, Cell, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { useCurrency } from '../../core/currency/CurrencyContext';
import type { DashboardFigures } from './financialRules';

export function FinancialChart({ figures }: { figures: DashboardFigures }) {
  const { formatCurrency } = useCurrency();
  const bars = [
    { name: 'Revenue', value: figures.totalRevenue, color: '#10b981' },
    { name: 'Costs', value: figures.totalCosts, color: '#ef4444' },
    { name: 'Net Profit', value: figures.netProfit, color: figures.netProfit >= 0 ? '#0ea5e9' : '#f97316' },
  ];
  return (
    <div className="h-48 w-full" role="img" aria-label={bars.map((bar) => `${bar.name} ${formatCurrency(bar.value)}`).join(', ')}>
      <ResponsiveContainer width="100%" height="100%">
        <BarChart data={bars} margin={{ top: 8, right: 8, bottom: 0, left: 8 }}>
          <XAxis dataKey="name" tick={{ fontSize: 12 }} stroke="#94a3b8" />
          <YAxis tickFormatter={(value: number) => formatCurrency(value, { maximumFractionDigits: 0 })} width={72} tick={{ fontSize: 11 }} stroke="#94a3b8" />
          <Tooltip formatter={(value) => [formatCurrency(Number(value)), '']} cursor={{ fill: 'rgba(148,163,184,0.15)' }} />
          <Bar dataKey="value" isAnimationActive={false} radius={[6, 6, 0, 0]}>
            {bars.map((bar) => (
              <Cell key={bar.name} fill={bar.color} />
            ))}
          </Bar>
        </BarChart>
      </ResponsiveContainer>
    </div>
  );
}
