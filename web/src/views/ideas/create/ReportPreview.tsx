import { useEffect, useRef } from 'react';
import type { AIReport } from '../../../core/types/aiReport';
import { useBottomBar } from '../../frame/useBottomBar';
import { ReportDisplay } from '../report/ReportDisplay';
import { canConfirm } from './createIdeaRules';
import { ErrorLine } from './ErrorLine';

export interface ReportPreviewProps {
  report: AIReport;
  stage: string;
  editingDraft: boolean;
  busy: boolean;
  error: string;
  onEdit: () => void;
  onConfirm: () => void;
}

/**
 * The generated report for review, with a bar at the bottom of the window to edit or confirm.
 * It opens at its top, on the verdict, wherever the form that led here was scrolled to.
 */
export function ReportPreview({ report, stage, editingDraft, busy, error, onEdit, onConfirm }: ReportPreviewProps) {
  const confirmable = canConfirm(report);
  const bar = useRef<HTMLDivElement>(null);
  useBottomBar(bar);
  useEffect(() => {
    window.scrollTo(0, 0);
  }, []);
  return (
    <section className="mx-auto max-w-4xl space-y-6 pb-28">
      <header>
        <h1 className="text-3xl font-bold text-gray-900 dark:text-white">AI Analysis &amp; Review</h1>
        <p className="mt-2 text-gray-600 dark:text-gray-300">Review the AI's feedback. Edit your idea or confirm to create.</p>
      </header>
      {!confirmable && (
        <p role="status" className="rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm text-amber-800 dark:border-amber-700 dark:bg-amber-900/30 dark:text-amber-200">
          <strong>Heads up:</strong> Score is too low. Add more detail to improve. Confirm button disabled until score is 10+.
        </p>
      )}
      <ReportDisplay report={report} ideaStage={stage} />
      <ErrorLine message={error} />
      <div ref={bar} className="fixed inset-x-0 bottom-0 z-30 border-t border-gray-200 bg-white/95 p-4 backdrop-blur dark:border-gray-700 dark:bg-gray-900/95">
        <div className="mx-auto flex max-w-4xl justify-between gap-3">
          <button
            type="button"
            onClick={onEdit}
            disabled={busy}
            className="rounded-lg border border-gray-300 px-5 py-2.5 font-semibold text-gray-800 hover:bg-gray-50 disabled:opacity-50 dark:border-gray-600 dark:text-gray-100 dark:hover:bg-gray-800"
          >
            ← Edit Details
          </button>
          <button
            type="button"
            onClick={onConfirm}
            disabled={busy || !confirmable}
            className="rounded-lg bg-cyan-600 px-5 py-2.5 font-semibold text-white hover:bg-cyan-700 disabled:cursor-not-allowed disabled:opacity-50"
          >
            {editingDraft ? 'Confirm & Finalize' : 'Confirm & Create Idea'}
          </button>
        </div>
      </div>
    </section>
  );
}
