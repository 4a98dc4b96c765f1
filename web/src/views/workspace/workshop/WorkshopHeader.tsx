/**
 * The top of the workshop: the way back to the idea, the title, four counters of the team's work
 * and the "Start Here" card suggesting the next move.
 */
import { Link } from 'react-router-dom';
import type { Suggestion } from './workshopRules';

export interface WorkshopCounts {
  myTasks: number;
  readyToClaim: number;
  helpNeeded: number;
  teammates: number;
}

export interface WorkshopHeaderProps {
  ideaId: string;
  counts: WorkshopCounts;
  suggestion: Suggestion;
  onOpenSuggestion: () => void;
  onAskTeam: () => void;
}

const CHIPS: { key: keyof WorkshopCounts; label: string; tone: string }[] = [
  { key: 'myTasks', label: 'My tasks', tone: 'text-cyan-700 dark:text-cyan-300' },
  { key: 'readyToClaim', label: 'Ready to claim', tone: 'text-emerald-700 dark:text-emerald-300' },
  { key: 'helpNeeded', label: 'Help needed', tone: 'text-amber-700 dark:text-amber-300' },
  { key: 'teammates', label: 'teammates', tone: 'text-violet-700 dark:text-violet-300' },
];

export function WorkshopHeader({ ideaId, counts, suggestion, onOpenSuggestion, onAskTeam }: WorkshopHeaderProps) {
  return (
    <header className="grid grid-cols-1 gap-4 lg:grid-cols-3">
      <div className="rounded-2xl bg-white p-5 shadow-md lg:col-span-2 dark:bg-slate-800">
        <Link to={`/idea/${ideaId}`} className="text-sm font-semibold text-cyan-700 hover:underline dark:text-cyan-400">
          ← Back to Idea Details
        </Link>
        <h1 className="mt-2 text-3xl font-bold text-slate-900 dark:text-white">Team Workshop</h1>
        <p className="mt-1 text-slate-600 dark:text-slate-300">One place to decide the next move, claim work, and keep the team aligned.</p>
        <ul aria-label="Workshop counters" className="mt-4 flex flex-wrap gap-2">
          {CHIPS.map(({ key, label, tone }) => (
            <li
              key={key}
              data-testid={`chip-${key}`}
              className="flex items-baseline gap-1.5 rounded-full border border-slate-200 bg-slate-50 px-3 py-1 dark:border-slate-600 dark:bg-slate-900/60"
            >
              <span className={`text-lg font-bold ${tone}`}>{counts[key]}</span>
              <span className="text-sm text-slate-600 lowercase dark:text-slate-300">{label}</span>
            </li>
          ))}
        </ul>
      </div>
      <section
        aria-labelledby="start-here-heading"
        className="flex flex-col rounded-2xl border border-cyan-200 bg-gradient-to-br from-cyan-50 to-white p-5 shadow-md dark:border-cyan-900 dark:from-cyan-950 dark:to-slate-800"
      >
        <h2 id="start-here-heading" className="text-xs font-bold tracking-wider text-cyan-700 uppercase dark:text-cyan-300">
          Start Here
        </h2>
        <p className="mt-2 text-lg font-semibold text-slate-900 dark:text-white">{suggestion.label}</p>
        <p className="mt-1 flex-1 text-sm text-slate-600 dark:text-slate-300">{suggestion.hint}</p>
        <div className="mt-4 flex flex-wrap gap-2">
          <button type="button" onClick={onOpenSuggestion} className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-semibold text-white hover:bg-cyan-700">
            Open now
          </button>
          <button
            type="button"
            onClick={onAskTeam}
            className="rounded-lg border border-slate-300 px-4 py-2 text-sm font-semibold text-slate-700 hover:bg-slate-100 dark:border-slate-600 dark:text-slate-200 dark:hover:bg-slate-700"
          >
            Ask the team
          </button>
        </div>
      </section>
    </header>
  );
}
