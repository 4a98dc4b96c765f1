/**
 * The studio itself: the key questions, the mind map and the notes edit a working copy of the
 * idea's plan, which "Save Draft" and "Propose to Team for Voting" store. Locked viewers only look.
 *
 * The copy follows the stored plan while it holds no unsaved edits. With unsaved edits it stays
 * as it is when the idea changes (a vote, a milestone), and when another editor saved the plan in
 * the meantime a banner says so: saving would be refused, and "Load the latest plan" drops the
 * local edits for the stored plan.
 */
import { lazy, Suspense, useEffect, useRef, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import type { ToastType } from '../../../core/toast/ToastContext';
import type { Idea } from '../../../core/types/idea';
import { KeyQuestions } from '../../ideas/detail/KeyQuestions';
import { workingCopy, type WorkingPlan } from './visionRules';

const MindMap = lazy(() => import('./MindMap').then((module) => ({ default: module.MindMap })));
const Notes = lazy(() => import('./Notes').then((module) => ({ default: module.Notes })));

export type StudioTool = 'key-questions' | 'mindmap' | 'notes';
const TOOLS: readonly [StudioTool, string][] = [
  ['key-questions', 'Key Questions'],
  ['mindmap', 'Mind Map'],
  ['notes', 'Notes'],
];
/** How long the save buttons stay guarded after a save ended, so a double press saves once. */
export const SAVE_HOLD_MS = 300;

export interface VisionStudioProps {
  idea: Idea;
  viewerId: string;
  isLocked: boolean;
  /** Stores the plan; resolves to its new revision, rejects (after reporting) on failure. */
  onSavePlan: (plan: WorkingPlan, propose: boolean) => Promise<number>;
  addToast: (message: string, type: ToastType) => void;
}

export function VisionStudio({ idea, viewerId, isLocked, onSavePlan, addToast }: VisionStudioProps) {
  const [tool, setTool] = useState<StudioTool>('key-questions');
  const [copy, setCopy] = useState<WorkingPlan>(() => workingCopy(idea));
  const [saving, setSaving] = useState<'draft' | 'propose' | null>(null);
  const dirty = useRef(false);
  const guard = useRef(false);
  const holdTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (holdTimer.current !== null) clearTimeout(holdTimer.current);
    },
    [],
  );

  useEffect(() => {
    if (!dirty.current) setCopy(workingCopy(idea));
  }, [idea]);
  const storedRevision = idea.icPlan?.revision ?? 0;
  const overtaken = dirty.current && (copy.revision ?? 0) !== storedRevision;

  const edit = (change: Partial<WorkingPlan>) => {
    dirty.current = true;
    setCopy((current) => ({ ...current, ...change }));
  };
  const loadLatest = () => {
    dirty.current = false;
    setCopy(workingCopy(idea));
  };

  const save = async (propose: boolean) => {
    if (viewerId === '' || guard.current) return;
    guard.current = true;
    setSaving(propose ? 'propose' : 'draft');
    try {
      const revision = await onSavePlan(copy, propose);
      dirty.current = false;
      setCopy((current) => ({ ...current, revision }));
      addToast(propose ? 'Plan proposed to the team for voting!' : 'Draft saved!', 'success');
    } catch (error) {
      reportError(error, { component: 'VisionStudio', function: 'handleSave', context: { ideaId: idea.id, propose } });
      addToast('Failed to save the plan.', 'error');
    } finally {
      setSaving(null);
      holdTimer.current = setTimeout(() => {
        guard.current = false;
        holdTimer.current = null;
      }, SAVE_HOLD_MS);
    }
  };

  return (
    <div className="space-y-5">
      <div>
        <h2 className="text-2xl font-bold text-slate-900 dark:text-white">Vision Studio</h2>
        <p className="mt-1 text-slate-600 dark:text-slate-300">
          This is your creative sanctuary. Use these tools to map out your vision, challenge your assumptions, and build the strategic foundation for a world-changing idea.
        </p>
      </div>
      {isLocked && (
        <p role="status" className="rounded-xl border border-amber-300 bg-amber-50 px-4 py-3 text-sm text-amber-900 dark:border-amber-700 dark:bg-amber-950/50 dark:text-amber-100">
          This plan is currently locked. To make changes, a new version must be proposed by an IC or Strategist.
        </p>
      )}
      {!isLocked && overtaken && (
        <div role="alert" className="flex flex-wrap items-center justify-between gap-2 rounded-xl border border-rose-300 bg-rose-50 px-4 py-3 text-sm text-rose-900 dark:border-rose-700 dark:bg-rose-950/50 dark:text-rose-100">
          <span>Someone else saved this plan while you were editing. Your changes are kept here but cannot be saved over theirs.</span>
          <button type="button" onClick={loadLatest} className="rounded-lg border border-rose-400 px-3 py-1 font-semibold hover:bg-rose-100 dark:hover:bg-rose-900/50">
            Load the latest plan
          </button>
        </div>
      )}
      <div role="tablist" aria-label="Studio tools" className="flex flex-wrap gap-2 border-b border-slate-200 dark:border-slate-700">
        {TOOLS.map(([id, label]) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={tool === id}
            onClick={() => setTool(id)}
            className={`-mb-px border-b-2 px-4 py-2 text-sm font-semibold ${
              tool === id ? 'border-cyan-600 text-cyan-700 dark:text-cyan-300' : 'border-transparent text-slate-600 hover:text-slate-900 dark:text-slate-300 dark:hover:text-white'
            }`}
          >
            {label}
          </button>
        ))}
      </div>
      <div role="tabpanel">
        <Suspense fallback={<p className="py-8 text-center text-slate-500 dark:text-slate-400">Loading tool...</p>}>
          {tool === 'key-questions' && <KeyQuestions content={copy.keyQuestions} onChange={(keyQuestions) => edit({ keyQuestions })} isLocked={isLocked} />}
          {tool === 'mindmap' && <MindMap rootNode={copy.mindMapData} onChange={(mindMapData) => edit({ mindMapData })} isLocked={isLocked} />}
          {tool === 'notes' && idea.id !== '' && viewerId !== '' && (
            <Notes notes={copy.notes} onChange={(notes) => edit({ notes })} isLocked={isLocked} ideaId={idea.id} userId={viewerId} />
          )}
        </Suspense>
      </div>
      {!isLocked && (
        <div className="flex flex-wrap justify-end gap-3 border-t border-slate-200 pt-4 dark:border-slate-700">
          <button
            type="button"
            disabled={saving !== null}
            onClick={() => void save(false)}
            className="rounded-lg border border-slate-300 px-4 py-2 font-semibold text-slate-800 hover:bg-slate-100 disabled:opacity-60 dark:border-slate-600 dark:text-slate-100 dark:hover:bg-slate-700"
          >
            {saving !== null ? 'Saving...' : 'Save Draft'}
          </button>
          <button
            type="button"
            disabled={saving !== null}
            onClick={() => void save(true)}
            className="rounded-lg bg-cyan-600 px-4 py-2 font-semibold text-white hover:bg-cyan-700 disabled:opacity-60"
          >
            {saving !== null ? 'Proposing...' : 'Propose to Team for Voting'}
          </button>
        </div>
      )}
    </div>
  );
}
