/**
 * The research lab ("/idea/:ideaId/research-lab"): where an idea's team, and the outsiders its
 * Idea Contributor lets in, study the AI analysis, the execution preparation material and the
 * shared resource library. The Idea Contributor regenerates the report with edits here, anyone
 * with the report downloads it as a PDF, and a young idea's team is pointed on to the workshop.
 */
import { useEffect, useMemo, useState } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { reportError } from '../../core/errorReporting';
import { updateIdeaReport } from '../../core/services/firestoreService';
import { generateIdeaReport } from '../../core/services/geminiService';
import { useToast } from '../../core/toast/ToastContext';
import { AnalyticsEventType } from '../../core/vocabulary.generated';
import { RegenerateReportModal } from '../ideas/report/RegenerateReportModal';
import { ReportDisplay } from '../ideas/report/ReportDisplay';
import type { RegenerationRequest } from '../ideas/report/regenerationDraft';
import { AvatarGuide } from '../shared/guide/AvatarGuide';
import { IdeaRoom, type RoomState } from '../workspace/room/IdeaRoom';
import { creationMillis, effectiveTab, LAB_TABS, labAccess, mayEnterLab, presentTabs, reportOf, showsWorkshopCard, workshopDismissKey, type LabTab } from './labRules';
import { generateAndDownloadPdf } from './pdf/pdfService';
import { ExecutionPreparation } from './preparation/ExecutionPreparation';
import { ResourceLibrary } from './resources/ResourceLibrary';

const COMPONENT = 'ResearchLabPage';
export const PDF_ERROR_MS = 5000;

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : '');

function readDismissed(key: string): boolean {
  try {
    return localStorage.getItem(key) === 'true';
  } catch {
    return false;
  }
}

function Lab({ data, idea, icUser, viewer }: RoomState) {
  const { addToast } = useToast();
  const navigate = useNavigate();
  const [activeTab, setActiveTab] = useState<LabTab>('analysis');
  const [regenerating, setRegenerating] = useState(false);
  const [pdfBusy, setPdfBusy] = useState(false);
  const [pdfError, setPdfError] = useState('');
  const [regenerateOpen, setRegenerateOpen] = useState(false);
  const dismissKey = workshopDismissKey(idea.id, viewer.id);
  const [dismissed, setDismissed] = useState(() => readDismissed(dismissKey));

  useEffect(() => {
    window.scrollTo(0, 0);
    setDismissed(readDismissed(dismissKey));
  }, [idea.id, dismissKey]);

  useEffect(() => {
    if (pdfError === '') return undefined;
    const timer = setTimeout(() => setPdfError(''), PDF_ERROR_MS);
    return () => clearTimeout(timer);
  }, [pdfError]);

  const access = useMemo(() => labAccess(idea, viewer), [idea, viewer]);
  const tabs = presentTabs(access);
  const tab = effectiveTab(activeTab, tabs);
  if (tab !== activeTab) setActiveTab(tab);
  const report = reportOf(idea);

  const openRegeneration = () => {
    if (access.isIc) setRegenerateOpen(true);
  };

  const confirmRegenerate = async (edited: RegenerationRequest) => {
    setRegenerateOpen(false);
    setRegenerating(true);
    try {
      const fresh = await generateIdeaReport({ ...edited, id: idea.id }, true);
      await updateIdeaReport(idea.id, fresh);
      addToast('AI report regenerated successfully with your edits!', 'success');
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'handleConfirmRegenerate' });
      addToast(messageOf(error) || 'An error occurred during regeneration.', 'error');
    } finally {
      setRegenerating(false);
    }
  };

  const downloadPdf = async () => {
    if (report === null) return;
    setPdfBusy(true);
    setPdfError('');
    try {
      await generateAndDownloadPdf(idea, report, icUser);
    } catch (error) {
      reportError(error, { component: COMPONENT, function: 'handleDownloadPdf' });
      setPdfError(messageOf(error) || 'PDF generation failed.');
    } finally {
      setPdfBusy(false);
    }
  };

  const goToWorkshop = () => {
    try {
      localStorage.setItem(dismissKey, 'true');
    } catch {
      // Without storage the card simply shows again next time.
    }
    setDismissed(true);
    navigate(`/idea/${idea.id}/workshop`);
  };

  const created = creationMillis(idea.createdAt);
  const workshopCard = showsWorkshopCard({
    onTeam: access.onTeam,
    dismissed,
    createdAt: idea.createdAt,
    hasBlueprint: report?.executionBlueprint !== undefined && report?.executionBlueprint !== null,
    now: Date.now(),
  });

  const button = 'rounded-lg px-4 py-2 text-sm font-semibold disabled:cursor-not-allowed disabled:opacity-50';
  return (
    <div className="mx-auto max-w-7xl space-y-6 px-4 py-6">
      <div>
        <Link to={`/idea/${idea.id}`} className="text-sm font-semibold text-cyan-700 hover:underline dark:text-cyan-400">
          ← Back to Idea Details
        </Link>
        <h1 className="mt-2 text-3xl font-bold text-gray-900 dark:text-white">Research Lab</h1>
        <p className="mt-1 text-gray-600 dark:text-gray-300">Understand your idea deeper. AI analysis, resources, and market context live here.</p>
      </div>

      <div role="tablist" aria-label="Research Lab" className="flex flex-wrap gap-1 border-b border-gray-200 dark:border-gray-700">
        {LAB_TABS.filter((entry) => tabs.includes(entry.id)).map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            aria-selected={tab === entry.id}
            onClick={() => setActiveTab(entry.id)}
            className={`-mb-px border-b-2 px-4 py-2 text-sm font-semibold ${tab === entry.id ? 'border-cyan-600 text-cyan-700 dark:text-cyan-300' : 'border-transparent text-gray-600 hover:text-gray-900 dark:text-gray-400 dark:hover:text-gray-200'}`}
          >
            {entry.label}
          </button>
        ))}
      </div>

      {tabs.includes(tab) && tab === 'analysis' && (
        <div className="space-y-4" role="tabpanel">
          {report !== null ? (
            <ReportDisplay report={report} ideaStage={idea.progressStage} />
          ) : (
            <p className="rounded-xl bg-white p-6 text-center text-gray-600 shadow-sm dark:bg-gray-800 dark:text-gray-300">AI analysis report is not available.</p>
          )}
          <div className="flex flex-wrap gap-3">
            {access.canEdit && (
              <button type="button" className={`${button} bg-indigo-600 text-white hover:bg-indigo-700`} disabled={regenerating} onClick={openRegeneration}>
                {regenerating ? 'Regenerating...' : 'Regenerate Report'}
              </button>
            )}
            {report !== null && (
              <button type="button" className={`${button} bg-amber-400 text-gray-900 hover:bg-amber-500`} disabled={pdfBusy} onClick={() => void downloadPdf()}>
                {pdfBusy ? 'Generating...' : 'Download PDF'}
              </button>
            )}
          </div>
          {pdfError !== '' && (
            <p role="alert" className="text-sm text-red-600 dark:text-red-400">
              {pdfError}
            </p>
          )}
        </div>
      )}

      {tabs.includes(tab) && tab === 'execution-preparation' && (
        <div role="tabpanel">
          <ExecutionPreparation
            report={report}
            facts={{
              title: idea.title,
              contributorName: icUser.displayName,
              date: new Date(created ?? Date.now()).toLocaleDateString(),
              ideaId: idea.id,
            }}
            canEdit={access.canEdit}
            regenerating={regenerating}
            onRegenerate={openRegeneration}
            showWorkshopCard={workshopCard}
            onGoToWorkshop={goToWorkshop}
          />
        </div>
      )}

      {tabs.includes(tab) && tab === 'resource-library' && (
        <div role="tabpanel">
          <ResourceLibrary idea={idea} resources={data.resources} teamMembers={data.teamMembers} currentUser={viewer} canEdit={access.canEdit} />
        </div>
      )}

      <RegenerateReportModal
        isOpen={regenerateOpen}
        onClose={() => setRegenerateOpen(false)}
        idea={idea}
        onConfirm={confirmRegenerate}
        currentUserEmail={viewer.email}
      />
      <AvatarGuide roomType="research-lab" ideaId={idea.id} userId={viewer.id} />
    </div>
  );
}

export default function ResearchLabPage() {
  return (
    <IdeaRoom
      roomName="Research Lab"
      usageEvent={AnalyticsEventType.ResearchLabAccessed}
      mayEnter={mayEnterLab}
      signInText="Please sign in to view the Research Lab."
      deniedText="You do not have permission to view the Research Lab for this idea."
    >
      {(room) => <Lab {...room} />}
    </IdeaRoom>
  );
}
