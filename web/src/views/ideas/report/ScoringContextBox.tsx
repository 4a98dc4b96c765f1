import type { AIReport } from '../../../core/types/aiReport';
import { collapseRepeatedWords } from './reportText';

type ScoringContext = NonNullable<AIReport['scoringContext']>;

const ROWS: readonly { key: keyof ScoringContext; label: string }[] = [
  { key: 'stageConsideration', label: 'Stage Consideration:' },
  { key: 'domainConsideration', label: 'Domain Consideration:' },
  { key: 'scoreBenchmark', label: 'Benchmark:' },
];

/** How the analyst weighed stage and domain; each text is shown once cleared of stuttered words. */
export function ScoringContextBox({ context }: { context: ScoringContext }) {
  return (
    <section className="rounded-xl border border-blue-200 bg-blue-50 p-4 text-sm dark:border-blue-800 dark:bg-blue-950/30" data-testid="scoring-context">
      <h3 className="mb-2 font-semibold text-blue-900 dark:text-blue-200">📊 Scoring Context</h3>
      {ROWS.map(({ key, label }) => {
        const text = context[key];
        if (typeof text !== 'string' || text.trim() === '') return null;
        return (
          <p key={key} className="text-gray-700 dark:text-gray-300">
            <strong>{label}</strong> {collapseRepeatedWords(text)}
          </p>
        );
      })}
    </section>
  );
}
