/** One monetization model: pills, suitability bar, revenue range, votes, and its details when opened. */
import { useCurrency } from '../../core/currency/CurrencyContext';
import type { MonetizationModel } from '../../core/services/geminiService';
import type { VoteKind } from './financialRules';
import { CARD } from './hubStyles';

const DIFFICULTY: Record<string, string> = {
  easy: 'bg-emerald-100 text-emerald-800 dark:bg-emerald-900/50 dark:text-emerald-200',
  medium: 'bg-amber-100 text-amber-800 dark:bg-amber-900/50 dark:text-amber-200',
  hard: 'bg-red-100 text-red-800 dark:bg-red-900/50 dark:text-red-200',
};
const POTENTIAL: Record<string, string> = {
  high: DIFFICULTY.easy,
  medium: DIFFICULTY.medium,
};
const GREY = 'bg-slate-100 text-slate-700 dark:bg-slate-700 dark:text-slate-200';
const PILL = 'rounded-full px-2.5 py-0.5 text-xs font-semibold';

export interface ModelCardProps {
  model: MonetizationModel;
  score: number;
  myVote: VoteKind | null;
  open: boolean;
  onToggle: () => void;
  onVote: (vote: VoteKind) => void;
}

function DetailList({ title, items, mark }: { title: string; items: string[]; mark: (index: number) => string }) {
  return (
    <div>
      <h4 className="text-sm font-semibold text-slate-800 dark:text-slate-100">{title}</h4>
      <ul className="mt-1 space-y-1 text-sm text-slate-600 dark:text-slate-300">
        {items.map((item, index) => (
          <li key={`${index}-${item}`}>
            <span aria-hidden="true">{mark(index)}</span>
            {item}
          </li>
        ))}
      </ul>
    </div>
  );
}

export function ModelCard({ model, score, myVote, open, onToggle, onVote }: ModelCardProps) {
  const { formatCurrencyRange } = useCurrency();
  const revenue = model.estimatedMonthlyRevenue;
  return (
    <article className={`${CARD} p-5`} aria-label={model.name}>
      <div className="flex gap-4">
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-2">
            <h3 className="text-base font-semibold text-slate-900 dark:text-white">{model.name}</h3>
            <span className={`${PILL} ${DIFFICULTY[model.implementationDifficulty] ?? GREY}`}>{model.implementationDifficulty}</span>
            <span className={`${PILL} ${POTENTIAL[model.revenuePotential] ?? GREY}`}>{`${model.revenuePotential} potential`}</span>
          </div>
          <p className="mt-2 text-sm text-slate-600 dark:text-slate-300">{model.description}</p>
          <div className="mt-3 flex items-center gap-2 text-sm">
            <span className="text-slate-600 dark:text-slate-300">Suitability:</span>
            <div className="h-2 max-w-48 flex-1 overflow-hidden rounded-full bg-slate-200 dark:bg-slate-700">
              <div className="h-full rounded-full bg-emerald-500" style={{ width: `${Math.max(0, Math.min(100, model.suitabilityScore))}%` }} />
            </div>
            <span className="font-semibold text-slate-800 dark:text-slate-100">{`${model.suitabilityScore}%`}</span>
          </div>
          <div className="mt-2 flex flex-wrap gap-x-6 gap-y-1 text-sm text-slate-600 dark:text-slate-300">
            {revenue !== undefined && <span>{`Est. Revenue: ${formatCurrencyRange(revenue.min, revenue.max)}/mo`}</span>}
            {model.estimatedSetupTime !== undefined && model.estimatedSetupTime !== '' && <span>{`Setup Time: ${model.estimatedSetupTime}`}</span>}
          </div>
        </div>
        <div className="flex flex-col items-center gap-1" aria-label={`Votes for ${model.name}`}>
          <button
            type="button"
            aria-label="Upvote"
            aria-pressed={myVote === 'upvote'}
            onClick={() => onVote('upvote')}
            className={`rounded-lg px-2 py-1 text-lg ${myVote === 'upvote' ? 'bg-emerald-100 text-emerald-700 dark:bg-emerald-900/60 dark:text-emerald-300' : 'text-slate-500 hover:bg-slate-100 dark:text-slate-400 dark:hover:bg-slate-700'}`}
          >
            ▲
          </button>
          <span className="font-semibold text-slate-800 dark:text-slate-100" data-testid="model-score">
            {score}
          </span>
          <button
            type="button"
            aria-label="Downvote"
            aria-pressed={myVote === 'downvote'}
            onClick={() => onVote('downvote')}
            className={`rounded-lg px-2 py-1 text-lg ${myVote === 'downvote' ? 'bg-red-100 text-red-700 dark:bg-red-900/60 dark:text-red-300' : 'text-slate-500 hover:bg-slate-100 dark:text-slate-400 dark:hover:bg-slate-700'}`}
          >
            ▼
          </button>
        </div>
      </div>
      <button type="button" onClick={onToggle} aria-expanded={open} className="mt-3 text-sm font-semibold text-emerald-700 hover:underline dark:text-emerald-400">
        {open ? 'Hide Details' : 'Show Details'}
      </button>
      {open && (
        <div className="mt-3 grid gap-4 border-t border-slate-200 pt-3 sm:grid-cols-2 dark:border-slate-700">
          <DetailList title="Pros" items={model.pros ?? []} mark={() => '✓ '} />
          <DetailList title="Cons" items={model.cons ?? []} mark={() => '✗ '} />
          {(model.examples ?? []).length > 0 && <DetailList title="Real-world Examples" items={model.examples} mark={() => '• '} />}
          {(model.implementationSteps ?? []).length > 0 && (
            <DetailList title="Implementation Steps" items={model.implementationSteps} mark={(index) => `${index + 1}. `} />
          )}
        </div>
      )}
    </article>
  );
}
