import { useEffect, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { getIdea } from '../../../core/services/firestoreService';
import type { SimilarityResult } from '../../../core/services/geminiService';
import type { Idea } from '../../../core/types/idea';
import { Modal } from '../../frame/Modal';
import { IdeaCard } from '../../shared/IdeaCard';
import { similarityLevel, similarityRecommendation, similarityTexts } from './similarityRules';

export interface SimilarIdeaDialogProps {
  result: SimilarityResult | null;
  onClose: () => void;
  onCreateAnyway: () => void;
  /** Opens the similar idea's page (to join it or propose a collaboration). */
  onOpenIdea: (ideaId: string) => void;
}

type Loaded = { state: 'loading' } | { state: 'missing' } | { state: 'loaded'; idea: Idea };

function useSimilarIdea(ideaId: string | null): Loaded {
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    if (ideaId === null) {
      setLoaded({ state: 'missing' });
      return;
    }
    let current = true;
    setLoaded({ state: 'loading' });
    getIdea(ideaId)
      .then((idea) => current && setLoaded(idea === null ? { state: 'missing' } : { state: 'loaded', idea }))
      .catch((error: unknown) => {
        reportError(error, { component: 'CreateIdeaPage', function: 'loadSimilarIdea', context: { ideaId } });
        if (current) setLoaded({ state: 'missing' });
      });
    return () => {
      current = false;
    };
  }, [ideaId]);
  return loaded;
}

const CHOICE = 'flex w-full items-center justify-center gap-2 rounded-lg px-4 py-2.5 font-semibold transition disabled:cursor-not-allowed disabled:opacity-50';
const PRIMARY = `${CHOICE} bg-cyan-600 text-white hover:bg-cyan-700`;
const SECONDARY = `${CHOICE} border border-gray-300 text-gray-800 hover:bg-gray-50 dark:border-gray-600 dark:text-gray-100 dark:hover:bg-gray-700`;

/** Shown when the idea resembles a public idea: the match, and the ways to join instead or go on. */
export function SimilarIdeaDialog({ result, onClose, onCreateAnyway, onOpenIdea }: SimilarIdeaDialogProps) {
  return (
    <Modal isOpen={result !== null} onClose={onClose} maxWidth="max-w-2xl">
      {result !== null && <SimilarIdeaContent result={result} onCreateAnyway={onCreateAnyway} onOpenIdea={onOpenIdea} />}
    </Modal>
  );
}

function SimilarIdeaContent({ result, onCreateAnyway, onOpenIdea }: Omit<SimilarIdeaDialogProps, 'result' | 'onClose'> & { result: SimilarityResult }) {
  const level = similarityLevel(result);
  const recommendation = similarityRecommendation(result);
  const texts = similarityTexts(level);
  const similar = useSimilarIdea(result.similarIdeaId);
  const ready = similar.state === 'loaded';
  const open = () => {
    if (similar.state === 'loaded') onOpenIdea(similar.idea.id);
  };

  return (
    <div className="max-h-[80vh] space-y-4 overflow-y-auto">
      <div className={`rounded-xl border p-4 ${texts.tone}`}>
        <div className="flex items-center gap-3">
          <span className="text-3xl" aria-hidden="true">
            {texts.icon}
          </span>
          <h2 className="text-xl font-bold">{texts.title}</h2>
        </div>
        <p className="mt-2">{texts.message(result.similarityScore)}</p>
        <p className="mt-1 font-medium">{texts.recommendation}</p>
      </div>
      {result.justification && (
        <div className="text-sm text-gray-700 dark:text-gray-200">
          <p className="font-semibold">AI Analysis:</p>
          <p className="italic">{`"${result.justification}"`}</p>
        </div>
      )}
      <div>
        <p className="mb-2 font-semibold text-gray-900 dark:text-white">Similar Idea Found:</p>
        {similar.state === 'loading' && <p className="text-sm text-gray-500 dark:text-gray-400">Loading similar idea...</p>}
        {similar.state === 'missing' && <p className="text-sm text-gray-500 dark:text-gray-400">Could not load the similar idea details.</p>}
        {similar.state === 'loaded' && (
          <div className="max-w-sm">
            <IdeaCard idea={similar.idea} showActionButton={false} />
          </div>
        )}
      </div>
      <div className="space-y-2">
        <p className="font-semibold text-gray-900 dark:text-white">What would you like to do?</p>
        {recommendation === 'join' && (
          <>
            <p className="rounded-lg bg-cyan-50 p-3 text-sm text-cyan-900 dark:bg-cyan-900/30 dark:text-cyan-100">
              💡 <strong>Recommended:</strong> Join this existing idea and contribute your expertise!
            </p>
            <button type="button" className={PRIMARY} disabled={!ready} onClick={open}>
              <span aria-hidden="true">🚪</span> Knock to Join This Idea
            </button>
          </>
        )}
        {recommendation === 'merge' && (
          <>
            <p className="rounded-lg bg-red-50 p-3 text-sm text-red-900 dark:bg-red-900/30 dark:text-red-100">
              🚨 <strong>Strong Recommendation:</strong> These ideas are nearly identical. Consider joining or contacting the idea creator
              to merge efforts.
            </p>
            <button type="button" className={PRIMARY} disabled={!ready} onClick={open}>
              <span aria-hidden="true">🚪</span> Join This Idea
            </button>
            <button type="button" className={SECONDARY} disabled={!ready} onClick={open}>
              <span aria-hidden="true">🤝</span> Propose Merge/Collaboration
            </button>
          </>
        )}
        {recommendation !== 'join' && recommendation !== 'merge' && (
          <button type="button" className={SECONDARY} disabled={!ready} onClick={open}>
            <span aria-hidden="true">🤝</span> View &amp; Propose Collaboration
          </button>
        )}
        {recommendation !== 'merge' && (
          <button type="button" className={SECONDARY} disabled={!ready} onClick={open}>
            <span aria-hidden="true">🚪</span> Join This Idea Instead
          </button>
        )}
        <button type="button" className={`${CHOICE} text-gray-600 hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-700`} onClick={onCreateAnyway}>
          {level === 'extreme' ? '⚠️ Create Anyway (Not Recommended)' : 'Create Anyway'}
        </button>
      </div>
      <p className="text-sm text-gray-600 dark:text-gray-300">{texts.closing}</p>
    </div>
  );
}
