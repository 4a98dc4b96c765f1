import { useState } from 'react';
import { IdeaProgressStage } from '../../../core/vocabulary';
import { FAIRNESS_PRINCIPLES, SCORE_BANDS, knownStage, scoringCriteria } from './scoringGuide';

/** The fold-out explanation of how ideas are scored; closed at first. */
export function ScoringGuide({ ideaStage }: { ideaStage?: string }) {
  const [open, setOpen] = useState(false);
  const stage = knownStage(ideaStage);
  return (
    <section className="rounded-xl border border-indigo-200 bg-indigo-50/60 dark:border-indigo-800 dark:bg-indigo-950/30">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
        className="flex w-full items-center justify-between gap-3 px-4 py-3 text-left font-semibold text-indigo-900 dark:text-indigo-200"
      >
        <span>
          <span aria-hidden="true">📊 </span>How We Score Ideas (Fair & Transparent)
        </span>
        <svg
          viewBox="0 0 20 20"
          className={`h-5 w-5 transition-transform duration-200 ${open ? 'rotate-180' : ''}`}
          aria-hidden="true"
        >
          <path d="M5 7l5 5 5-5" fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round" />
        </svg>
      </button>
      {open && (
        <div className="space-y-4 px-4 pb-4 text-sm text-gray-700 dark:text-gray-300">
          <div>
            <p className="font-semibold text-gray-900 dark:text-gray-100">Our Fairness Principles:</p>
            <ul className="mt-1 list-disc space-y-0.5 pl-5">
              {FAIRNESS_PRINCIPLES.map((principle) => (
                <li key={principle}>{principle}</li>
              ))}
            </ul>
          </div>
          {stage === IdeaProgressStage.IdeaCollection && (
            <p className="rounded-lg border border-green-200 bg-green-50 p-3 dark:border-green-800 dark:bg-green-950/40" data-testid="early-stage-note">
              <strong>Note for Early-Stage Ideas:</strong> Your idea is in the "{stage}" stage. Execution Readiness will be
              scored appropriately (4-6 is acceptable for ideas still forming). We focus on potential and creativity, not
              execution details.
            </p>
          )}
          <div className="grid gap-3 md:grid-cols-2">
            {scoringCriteria(stage).map((criterion) => (
              <article key={criterion.name} className="rounded-lg bg-white p-3 shadow-sm dark:bg-gray-800">
                <h4 className="font-semibold text-gray-900 dark:text-gray-100">{criterion.name}</h4>
                <p className="mb-2 italic text-gray-600 dark:text-gray-400">{criterion.question}</p>
                <dl className="space-y-0.5">
                  {SCORE_BANDS.map((band, index) => (
                    <div key={band} className="flex gap-2">
                      <dt className="w-10 shrink-0 font-mono text-xs font-semibold leading-5">{band}</dt>
                      <dd>{criterion.bands[index]}</dd>
                    </div>
                  ))}
                </dl>
                {criterion.note !== undefined && <p className="mt-2 text-xs text-indigo-700 dark:text-indigo-300">💡 {criterion.note}</p>}
              </article>
            ))}
          </div>
          <p>
            <strong>Total Score:</strong> Sum of all 6 metrics (out of 60). Average scores: 30-40 (developing), 40-50
            (promising), 50-60 (excellent).
          </p>
        </div>
      )}
    </section>
  );
}
