/**
 * One editable revenue or cost line of Finance Tracking. Each is drawn again only when its own
 * line changes, so typing in one of hundreds of lines does not redraw the others.
 */
import { memo } from 'react';
import type { CostCategory, CostItem, CostType, RevenueCategory, RevenueStream } from '../../core/types/financials';
import { parseAmount } from './financialRules';
import { FIELD, LABEL } from './hubStyles';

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

function Field({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <label className="block">
      <span className={LABEL}>{label}</span>
      {children}
    </label>
  );
}

interface LineEditorProps<Line> {
  onEdit: (id: string, change: Partial<Line>) => void;
  onRemove: (id: string) => void;
}

export const RevenueLineEditor = memo(function RevenueLineEditor({ stream, onEdit, onRemove }: LineEditorProps<RevenueStream> & { stream: RevenueStream }) {
  return (
    <li className="rounded-xl border border-slate-200 p-3 dark:border-slate-700" data-testid="revenue-line">
      <div className="grid gap-3 sm:grid-cols-[2fr_1fr_1fr_auto] sm:items-end">
        <Field label="Name">
          <input className={FIELD} value={stream.name} placeholder="e.g., Subscription Revenue" onChange={(event) => onEdit(stream.id, { name: event.target.value })} />
        </Field>
        <Field label="Amount">
          <input
            className={FIELD}
            type="number"
            value={String(stream.amount)}
            onChange={(event) => onEdit(stream.id, { amount: parseAmount(event.target.value) })}
          />
        </Field>
        <Field label="Category">
          <select className={FIELD} value={stream.category} onChange={(event) => onEdit(stream.id, { category: event.target.value as RevenueCategory })}>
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
          onClick={() => onRemove(stream.id)}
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
            onChange={(event) => onEdit(stream.id, { description: event.target.value })}
          />
        </Field>
      </div>
    </li>
  );
});

export const CostLineEditor = memo(function CostLineEditor({ item, onEdit, onRemove }: LineEditorProps<CostItem> & { item: CostItem }) {
  return (
    <li className="rounded-xl border border-slate-200 p-3 dark:border-slate-700" data-testid="cost-line">
      <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-[2fr_1fr_1fr_1fr_auto] lg:items-end">
        <Field label="Name">
          <input className={FIELD} value={item.name} placeholder="e.g., Server Costs" onChange={(event) => onEdit(item.id, { name: event.target.value })} />
        </Field>
        <Field label="Amount">
          <input className={FIELD} type="number" value={String(item.amount)} onChange={(event) => onEdit(item.id, { amount: parseAmount(event.target.value) })} />
        </Field>
        <Field label="Type">
          <select className={FIELD} value={item.type} onChange={(event) => onEdit(item.id, { type: event.target.value as CostType })}>
            {COST_TYPES.map(([value, label]) => (
              <option key={value} value={value}>
                {label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Category">
          <select className={FIELD} value={item.category} onChange={(event) => onEdit(item.id, { category: event.target.value as CostCategory })}>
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
          onClick={() => onRemove(item.id)}
        >
          Remove
        </button>
      </div>
      <label className="mt-3 flex items-center gap-2 text-sm text-slate-700 dark:text-slate-200">
        <input type="checkbox" checked={item.recurring !== false} onChange={(event) => onEdit(item.id, { recurring: event.target.checked })} />
        Recurring (monthly)
      </label>
    </li>
  );
});
