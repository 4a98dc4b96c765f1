import { Navigate, useParams } from 'react-router-dom';
import { useAuth } from '../../../core/auth/AuthContext';
import type { UserProfile } from '../../../core/types/user';
import { AnalysisProgressOverlay } from './AnalysisProgressOverlay';
import { IdeaFormView } from './IdeaFormView';
import { QuickSetupDialog } from './QuickSetupDialog';
import { QuickStart } from './QuickStart';
import { ReportPreview } from './ReportPreview';
import { SimilarIdeaDialog } from './SimilarIdeaDialog';
import { useCreateIdeaFlow, type CreateIdeaFlowStart } from './useCreateIdeaFlow';
import { useCreateIdeaLoad } from './useCreateIdeaLoad';

/** Where an Idea Contributor writes a new idea (quick start or full form) or finishes a draft. */
export default function CreateIdeaPage() {
  const { ideaId } = useParams<{ ideaId: string }>();
  const { currentUser } = useAuth();
  const start = useCreateIdeaLoad(currentUser?.id, ideaId);

  if (currentUser === null) return <Navigate to="/login" replace />;
  if (start.state === 'not-a-draft') return <Navigate to="/" replace />;
  if (start.state === 'loading') {
    return <p className="py-24 text-center text-gray-500 dark:text-gray-400">Loading editor...</p>;
  }
  return <CreateIdeaEditor key={ideaId ?? 'new'} user={currentUser} start={start} draftId={ideaId} />;
}

function CreateIdeaEditor({ user, start, draftId }: { user: UserProfile; start: CreateIdeaFlowStart; draftId?: string }) {
  const flow = useCreateIdeaFlow(user, start, draftId);
  const showPreview = flow.view === 'preview' && flow.report !== null;

  return (
    <div className="px-4 py-8">
      {flow.mode === 'quick' && !flow.editingDraft ? (
        <>
          <QuickStart
            text={flow.quickText}
            onTextChange={flow.setQuickText}
            onSubmit={flow.startQuick}
            onUseFullForm={flow.switchToFullForm}
            busy={flow.busy}
            atLimit={flow.atLimit}
            activeCount={flow.activeCount}
            error={flow.error}
          />
          <QuickSetupDialog
            isOpen={flow.setupOpen}
            setup={flow.quickSetup}
            onChange={flow.setQuickSetup}
            onCancel={flow.closeSetup}
            onCreate={() => void flow.handleQuickCreate()}
            busy={flow.busy}
          />
        </>
      ) : showPreview && flow.report !== null ? (
        <ReportPreview
          report={flow.report}
          stage={flow.form.progressStage}
          editingDraft={flow.editingDraft}
          busy={flow.busy}
          error={flow.error}
          onEdit={flow.backToForm}
          onConfirm={() => void flow.handleConfirmAndCreate()}
        />
      ) : (
        <IdeaFormView
          form={flow.form}
          onChange={flow.updateForm}
          onAddAttachments={flow.addAttachments}
          onRemoveAttachment={flow.removeAttachment}
          email={user.email}
          countryCode={flow.countryCode}
          onCountryCodeChange={flow.setCountryCode}
          editingDraft={flow.editingDraft}
          atLimit={flow.atLimit}
          activeCount={flow.activeCount}
          busy={flow.busy}
          error={flow.error}
          onError={flow.setError}
          onBackToQuickStart={flow.backToQuickStart}
          onSaveDraft={() => void flow.handleSaveAsDraft()}
          onGenerateReport={() => void flow.handleGenerateReport()}
        />
      )}
      {flow.mode === 'detailed' && <AnalysisProgressOverlay active={flow.busy} />}
      <SimilarIdeaDialog result={flow.similar} onClose={flow.closeSimilar} onCreateAnyway={flow.createAnyway} onOpenIdea={flow.openIdea} />
    </div>
  );
}
