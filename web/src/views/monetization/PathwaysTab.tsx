/**
 * AI monetization pathways with the team's votes and discussion. Votes and comments are shown as
 * stored (they follow the live idea); a vote shows at once and is confirmed by the next update.
 */
import { useEffect, useState } from 'react';
import { reportError } from '../../core/errorReporting';
import { addFinancialsComment, saveMonetizationModels, voteOnMonetizationModel } from '../../core/services/financialsService';
import { generateMonetizationPathways, type MonetizationModel } from '../../core/services/geminiService';
import type { ToastType } from '../../core/toast/ToastContext';
import type { FinancialComment, Financials, ModelVote } from '../../core/types/financials';
import type { Idea } from '../../core/types/idea';
import { applyVote, modelScore, pathwayComments, viewerVote, type VoteKind } from './financialRules';
import { CARD, HEADING, PRIMARY } from './hubStyles';
import type { HubToasts } from './hubToasts';
import { ModelCard } from './ModelCard';
import { TeamDiscussion } from './TeamDiscussion';

export interface PathwaysTabProps {
  idea: Idea;
  financials: Financials;
  viewerId: string;
  canEdit: boolean;
  teamSize: number;
  toasts: HubToasts;
  addToast: (message: string, type: ToastType) => void;
}

export function PathwaysTab({ idea, financials, viewerId, canEdit, teamSize, toasts, addToast }: PathwaysTabProps) {
  const storedVotes = financials.modelVotes;
  const [pendingVotes, setPendingVotes] = useState<ModelVote[] | null>(null);
  const [sentComments, setSentComments] = useState<FinancialComment[]>([]);
  const [generated, setGenerated] = useState<MonetizationModel[] | null>(null);
  const [generating, setGenerating] = useState(false);
  const [openModel, setOpenModel] = useState<string | null>(null);

  // A newer stored record replaces what this tab showed ahead of it.
  useEffect(() => setPendingVotes(null), [storedVotes]);

  const models = generated ?? financials.recommendedModels ?? [];
  const votes = pendingVotes ?? storedVotes ?? [];
  const stored = pathwayComments(financials.comments);
  const comments = [...stored, ...sentComments.filter((sent) => !stored.some((comment) => comment.id === sent.id))];

  const vote = async (modelId: string, kind: VoteKind) => {
    setPendingVotes(applyVote(votes, viewerId, modelId, kind));
    try {
      setPendingVotes(await voteOnMonetizationModel(idea.id, viewerId, modelId, kind));
      toasts.saved();
    } catch (error) {
      setPendingVotes(null);
      toasts.saveFailed(error);
    }
  };

  const addComment = async (content: string): Promise<boolean> => {
    try {
      const comment = await addFinancialsComment(idea.id, viewerId, content);
      setSentComments((current) => [...current, comment]);
      toasts.saved();
      return true;
    } catch (error) {
      toasts.saveFailed(error);
      return false;
    }
  };

  const generate = async () => {
    setGenerating(true);
    try {
      const next = await generateMonetizationPathways(
        {
          id: idea.id,
          title: idea.title,
          overview: idea.overview ?? '',
          progressStage: idea.progressStage ?? '',
          deliverables: idea.deliverables,
          resourcesNeeded: idea.resourcesNeeded,
          skillsRequired: idea.skillsRequired,
          aiReport: idea.aiReport ? { targetAudience: idea.aiReport.targetAudience } : null,
        },
        teamSize,
        financials.currentMRR ?? 0,
      );
      setGenerated(next);
      try {
        await saveMonetizationModels(idea.id, next);
        toasts.saved();
      } catch (error) {
        toasts.saveFailed(error);
      }
      addToast('Monetization pathways generated successfully!', 'success');
    } catch (error) {
      reportError(error, { component: 'MonetizationPathways', function: 'handleGeneratePathways' });
      const message = error instanceof Error && error.message !== '' ? error.message : 'Failed to generate monetization pathways.';
      addToast(message, 'error');
    } finally {
      setGenerating(false);
    }
  };

  return (
    <div className="space-y-6">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 className={HEADING}>Monetization Pathways</h2>
          <p className="text-sm text-slate-600 dark:text-slate-300">AI-powered recommendations for monetizing your idea</p>
        </div>
        {canEdit && (
          <button type="button" className={PRIMARY} disabled={generating} onClick={() => void generate()}>
            {generating ? 'Generating...' : 'Generate Pathways'}
          </button>
        )}
      </div>

      {models.length === 0 ? (
        <div className={`${CARD} p-8 text-center`}>
          <p className="text-slate-600 dark:text-slate-300">No monetization pathways generated yet.</p>
          {canEdit && (
            <button type="button" className={`${PRIMARY} mt-4`} disabled={generating} onClick={() => void generate()}>
              {generating ? 'Generating Pathways...' : 'Generate AI Recommendations'}
            </button>
          )}
        </div>
      ) : (
        <div className="space-y-4">
          {models.map((model) => (
            <ModelCard
              key={model.id}
              model={model}
              score={modelScore(votes, model.id)}
              myVote={viewerVote(votes, viewerId, model.id)}
              open={openModel === model.id}
              onToggle={() => setOpenModel((current) => (current === model.id ? null : model.id))}
              onVote={(kind) => void vote(model.id, kind)}
            />
          ))}
        </div>
      )}

      <TeamDiscussion comments={comments} onAdd={addComment} />
    </div>
  );
}
