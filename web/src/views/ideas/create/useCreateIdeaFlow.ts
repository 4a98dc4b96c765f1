import { useCallback, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { reportError } from '../../../core/errorReporting';
import { trackEvent } from '../../../core/services/analyticsService';
import { getDefaultBuildingType } from '../../../core/services/buildingTypeService';
import { findRecentPublicIdeas, publishIdea, saveIdeaDraft, updateIdea } from '../../../core/services/firestoreService';
import { findSimilarIdea, generateIdeaReport, type SimilarityResult } from '../../../core/services/geminiService';
import type { AIReport } from '../../../core/types/aiReport';
import type { IdeaAttachment } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { IdeaProgressStage } from '../../../core/vocabulary';
import {
  MESSAGES,
  confirmWrite,
  createdEventDetails,
  draftFields,
  framingRequest,
  framingUpdate,
  isAtLimit,
  messageOr,
  missingReportFieldMessage,
  quickIdeaRecord,
  quickStartError,
  reportRequest,
} from './createIdeaRules';
import { INITIAL_QUICK_SETUP, autosaveKey, type IdeaForm, type QuickSetup } from './ideaForm';
import { ensureWithinRequestBound } from './requestBound';
import { similarityDecision } from './similarityRules';
import { useAutosave } from './useAutosave';

const COMPONENT = 'CreateIdeaPage';
const NOT_SIMILAR: SimilarityResult = { isSimilar: false, similarIdeaId: null, similarityScore: 0, justification: null };

export interface CreateIdeaFlowStart {
  activeCount: number;
  form: IdeaForm;
  countryCode: string;
  editingDraft: boolean;
  /** The form comes from the autosave, which only the full form writes: it opens again. */
  fromAutosave?: boolean;
}

/** Asks for the report of a quick idea and stores it on the idea; failures are only reported. */
async function generateFramingInBackground(ideaId: string, text: string, setup: QuickSetup, email: string, buildingType?: IdeaForm['buildingType']) {
  try {
    const report = await generateIdeaReport(framingRequest(text, setup, email, buildingType));
    await updateIdea(ideaId, framingUpdate(report));
  } catch (error) {
    reportError(error, { component: COMPONENT, function: 'generateFramingInBackground', context: { ideaId } });
  }
}

/** The create-idea view's state and actions, from the loaded start on. */
export function useCreateIdeaFlow(user: UserProfile, start: CreateIdeaFlowStart, draftId: string | undefined) {
  const navigate = useNavigate();
  const editingDraft = start.editingDraft;
  const openedDraftId = editingDraft ? draftId : undefined;
  const atLimit = isAtLimit(start.activeCount);

  const [form, setForm] = useState<IdeaForm>(start.form);
  const [countryCode, setCountryCode] = useState(start.countryCode);
  const [view, setView] = useState<'form' | 'preview'>('form');
  const [mode, setMode] = useState<'quick' | 'detailed'>(editingDraft || start.fromAutosave === true ? 'detailed' : 'quick');
  const [report, setReport] = useState<AIReport | null>(null);
  const [quickText, setQuickText] = useState('');
  const [pendingQuickText, setPendingQuickText] = useState('');
  const [quickSetup, setQuickSetup] = useState<QuickSetup>(INITIAL_QUICK_SETUP);
  const [setupOpen, setSetupOpen] = useState(false);
  const [similar, setSimilar] = useState<SimilarityResult | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  // The latest form, for actions that run after awaits.
  const formRef = useRef(form);
  formRef.current = form;

  const autosave = useAutosave(autosaveKey(user.id), form, !editingDraft && view !== 'preview');

  const updateForm = useCallback((fields: Partial<IdeaForm>) => setForm((current) => ({ ...current, ...fields })), []);
  const addAttachments = useCallback(
    (added: IdeaAttachment[]) => setForm((current) => ({ ...current, attachments: [...current.attachments, ...added] })),
    [],
  );
  const removeAttachment = useCallback(
    (index: number) => setForm((current) => ({ ...current, attachments: current.attachments.filter((_, at) => at !== index) })),
    [],
  );

  const startQuick = () => {
    const problem = quickStartError(quickText, atLimit);
    if (problem !== null) {
      setError(problem);
      return;
    }
    setError('');
    setPendingQuickText(quickText.trim());
    setSetupOpen(true);
  };

  const handleQuickCreate = async () => {
    const text = pendingQuickText.trim();
    if (text === '') {
      setSetupOpen(false);
      setError(MESSAGES.quickEmpty);
      return;
    }
    setBusy(true);
    setError('');
    try {
      const setup = quickSetup;
      const buildingType = setup.primaryDomain ? await getDefaultBuildingType([setup.primaryDomain]) : undefined;
      const idea = await publishIdea(quickIdeaRecord(text, setup, user.id, buildingType));
      autosave.clear();
      setSetupOpen(false);
      trackEvent('idea_created', user.id, idea.id, {
        method: 'quick',
        stage: IdeaProgressStage.IdeaCollection,
        collaborationMode: setup.collaborationMode,
        domain: setup.primaryDomain ?? 'Unknown',
      }).catch(() => undefined);
      void generateFramingInBackground(idea.id, text, setup, user.email, buildingType);
      navigate(`/idea/${idea.id}?welcome=true`);
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleQuickCreate' });
      setError(messageOr(failure, MESSAGES.quickFailed));
      setBusy(false);
    }
  };

  const switchToFullForm = () => {
    const text = quickText.trim();
    if (text !== '') updateForm({ title: text, overview: text });
    setError('');
    setMode('detailed');
  };

  const proceedWithReportGeneration = async () => {
    setBusy(true);
    try {
      const generated = await generateIdeaReport(reportRequest(formRef.current, countryCode, user.email));
      setReport(generated);
      setView('preview');
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'proceedWithReportGeneration' });
      setError(messageOr(failure, MESSAGES.analysisFailed));
    } finally {
      setBusy(false);
      setSimilar(null);
    }
  };

  const handleGenerateReport = async () => {
    if (atLimit) {
      setError(MESSAGES.reportLimit);
      return;
    }
    const missing = missingReportFieldMessage(form);
    if (missing !== null) {
      setError(missing);
      return;
    }
    setError('');
    setBusy(true);
    try {
      const recent = await findRecentPublicIdeas(50, openedDraftId);
      const candidates = recent.map(({ id, title, overview }) => ({ id, title: title ?? '', overview: overview ?? '' }));
      const result = await findSimilarIdea({ title: form.title, overview: form.overview }, candidates).catch(() => NOT_SIMILAR);
      const decision = similarityDecision(result);
      if (decision === 'stop') {
        setBusy(false);
        setSimilar(result);
        return;
      }
      await proceedWithReportGeneration();
      if (decision === 'after-report') setSimilar(result);
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleGenerateReport' });
      setError(messageOr(failure, MESSAGES.analysisFailed));
      setBusy(false);
    }
  };

  const createAnyway = () => {
    setSimilar(null);
    if (report === null) void proceedWithReportGeneration();
  };

  const handleConfirmAndCreate = async () => {
    if (report === null) {
      setError(MESSAGES.noReport);
      return;
    }
    setBusy(true);
    setError('');
    try {
      const write = confirmWrite(form, countryCode, report, user.id, openedDraftId);
      if (write.kind === 'finalise-draft') {
        ensureWithinRequestBound(write.fields);
        await updateIdea(write.ideaId, write.fields);
        navigate(`/idea/${write.ideaId}?tour=true`);
        return;
      }
      ensureWithinRequestBound(write.idea);
      const idea = await publishIdea(write.idea);
      autosave.clear();
      trackEvent('idea_created', user.id, idea.id, createdEventDetails(report)).catch(() => undefined);
      navigate(`/idea/${idea.id}?tour=true`);
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleConfirmAndCreate' });
      setError(messageOr(failure, MESSAGES.createFailed));
      setBusy(false);
    }
  };

  const handleSaveAsDraft = async () => {
    if (form.title.trim() === '') {
      setError(MESSAGES.draftTitleRequired);
      return;
    }
    setBusy(true);
    setError('');
    try {
      const fields = draftFields(form);
      ensureWithinRequestBound(fields);
      await saveIdeaDraft(fields, user.id, openedDraftId);
      autosave.clear();
      navigate('/');
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleSaveAsDraft' });
      setError(MESSAGES.draftFailed);
    } finally {
      setBusy(false);
    }
  };

  return {
    activeCount: start.activeCount,
    atLimit,
    editingDraft,
    form,
    updateForm,
    addAttachments,
    removeAttachment,
    countryCode,
    setCountryCode,
    view,
    backToForm: () => setView('form'),
    mode,
    backToQuickStart: () => setMode('quick'),
    switchToFullForm,
    report,
    quickText,
    setQuickText,
    quickSetup,
    setQuickSetup,
    setupOpen,
    closeSetup: () => {
      if (!busy) setSetupOpen(false);
    },
    startQuick,
    handleQuickCreate,
    handleGenerateReport,
    handleConfirmAndCreate,
    handleSaveAsDraft,
    similar,
    closeSimilar: () => setSimilar(null),
    createAnyway,
    openIdea: (ideaId: string) => navigate(`/idea/${ideaId}`),
    busy,
    error,
    setError,
  };
}

export type CreateIdeaFlow = ReturnType<typeof useCreateIdeaFlow>;
