/**
 * The create-idea view's rules as pure functions: what the quick start and the full form send to
 * the store and the AI analyst, which input is refused, and how loaded records fill the form.
 */
import type { ReportIdeaData } from '../../../core/services/geminiService';
import type { AIReport } from '../../../core/types/aiReport';
import type { Idea, IdeaInput } from '../../../core/types/idea';
import { IdeaProgressStage, getProgressPercentage, type BuildingType, type IdeaJoinability } from '../../../core/vocabulary';
import { COUNTRY_CODES, INITIAL_FORM, MAX_ACTIVE_IDEAS, type CollaborationMode, type IdeaForm, type QuickSetup } from './ideaForm';

export const QUICK_TITLE_LIMIT = 100;
export const QUICK_MIN_LENGTH = 3;
/** Below this total score (out of 60) a report cannot be confirmed. */
export const MIN_CONFIRM_SCORE = 10;
/** From this similarity on, the report is not generated unless the user creates anyway. */
export const BLOCKING_SIMILARITY = 90;

export const MESSAGES = {
  quickEmpty: 'Type what you are thinking of building.',
  quickTooShort: 'Give your idea a bit more detail (at least 3 characters).',
  quickLimit: `You have reached the limit of ${MAX_ACTIVE_IDEAS} active ideas. Archive an existing idea to free up a slot.`,
  quickFailed: 'Something went wrong. Please try again.',
  reportLimit: `You have reached the limit of ${MAX_ACTIVE_IDEAS} active ideas. You can still save this as a draft or archive an existing idea to free up a slot.`,
  analysisFailed: 'An unexpected error occurred during analysis.',
  noReport: 'Cannot create idea without an AI report.',
  createFailed: 'An unexpected error occurred while creating the idea.',
  draftTitleRequired: 'A title is required to save a draft.',
  draftFailed: 'Failed to save draft.',
} as const;

export function isAtLimit(activeCount: number): boolean {
  return activeCount >= MAX_ACTIVE_IDEAS;
}

/** The error's own message when it has one, else `fallback`. */
export function messageOr(error: unknown, fallback: string): string {
  const message = error instanceof Error ? error.message : '';
  return message.trim() === '' ? fallback : message;
}

// ---------------------------------------------------------------------------------------------
// Quick start

/** Why the quick-start text cannot be placed yet, or null when the setup dialog may open. */
export function quickStartError(text: string, atLimit: boolean): string | null {
  const trimmed = text.trim();
  if (trimmed === '') return MESSAGES.quickEmpty;
  if (trimmed.length < QUICK_MIN_LENGTH) return MESSAGES.quickTooShort;
  if (atLimit) return MESSAGES.quickLimit;
  return null;
}

/** "solo" keeps the idea closed: only the contributor decides who comes in. */
export function joinabilityOf(mode: CollaborationMode): IdeaJoinability {
  return mode === 'solo' ? 'invite-only' : mode;
}

/** The fields a quick idea and its background report share. */
function quickFields(text: string, setup: QuickSetup, buildingType: BuildingType | undefined) {
  return {
    title: text.slice(0, QUICK_TITLE_LIMIT),
    overview: text,
    deliverables: '',
    resourcesNeeded: '',
    isConfidential: false,
    contributorInvolvement: setup.collaborationMode !== 'solo',
    progressStage: IdeaProgressStage.IdeaCollection,
    joinability: joinabilityOf(setup.collaborationMode),
    skillsRequired: setup.primaryDomain ? [setup.primaryDomain] : undefined,
    deadline: setup.deadline || undefined,
    buildingType,
  };
}

/** The idea a quick start publishes; `buildingType` is the primary domain's default, if any. */
export function quickIdeaRecord(text: string, setup: QuickSetup, userId: string, buildingType?: BuildingType): IdeaInput {
  return {
    ...quickFields(text, setup, buildingType),
    icUserId: userId,
    progressPercentage: getProgressPercentage(IdeaProgressStage.IdeaCollection),
    executorIds: [userId],
    maxTeamSize: setup.maxTeamSize,
  };
}

/** What the background report after a quick start is asked about. */
export function framingRequest(text: string, setup: QuickSetup, email: string, buildingType?: BuildingType): ReportIdeaData {
  return { ...quickFields(text, setup, buildingType), email, maxTeamSize: setup.maxTeamSize || 10 };
}

/** The fields the background report adds to a quick idea. */
export function framingUpdate(report: AIReport): IdeaInput {
  return {
    aiReport: report,
    publicSummary: report.summary,
    detectedDomains: Array.isArray(report.detectedDomains) ? report.detectedDomains : undefined,
  };
}

// ---------------------------------------------------------------------------------------------
// Full form

const REQUIRED_FOR_REPORT = ['title', 'overview', 'deliverables', 'resourcesNeeded'] as const;

/** The message for the first required field that is empty, or null when all are filled. */
export function missingReportFieldMessage(form: IdeaForm): string | null {
  const missing = REQUIRED_FOR_REPORT.find((field) => form[field].trim() === '');
  return missing === undefined ? null : `Please fill out the "${missing}" field to generate a report.`;
}

/** The number with its country code in front, or empty when no number was typed. */
export function fullPhoneNumber(number: string, countryCode: string): string {
  return number ? `${countryCode}${number}` : '';
}

/**
 * What the analyst is asked about: the whole form with the full number and the e-mail. File and
 * cover-image contents never reach the analyst, so they are left out of the request (only each
 * file's name and type are read); this keeps ideas with attachments within the request bound.
 */
export function reportRequest(form: IdeaForm, countryCode: string, email: string): ReportIdeaData {
  const { coverImageUrl: _cover, ...rest } = form;
  return {
    ...rest,
    attachments: form.attachments.map(({ name, type }) => ({ name, type })),
    phoneNumber: fullPhoneNumber(form.phoneNumber, countryCode),
    email,
  };
}

/** The form as stored: the cover image only when there is one. */
function storedCopy(form: IdeaForm): IdeaInput {
  const { coverImageUrl, ...rest } = form;
  return coverImageUrl ? { ...rest, coverImageUrl } : rest;
}

export type ConfirmWrite =
  | { kind: 'finalise-draft'; ideaId: string; fields: IdeaInput }
  | { kind: 'publish'; idea: IdeaInput };

/**
 * What confirming writes. An opened draft becomes active in place (it keeps its creation time and
 * members and gets no address or experience points); a new idea goes through `publishIdea`.
 */
export function confirmWrite(
  form: IdeaForm,
  countryCode: string,
  report: AIReport,
  userId: string,
  draftId: string | undefined,
): ConfirmWrite {
  const copy: IdeaInput = { ...storedCopy(form), phoneNumber: form.phoneNumber ? fullPhoneNumber(form.phoneNumber, countryCode) : '' };
  const teamBuilding = {
    aiReport: report,
    detectedDomains: report.detectedDomains,
    progressStage: IdeaProgressStage.TeamBuilding,
    progressPercentage: getProgressPercentage(IdeaProgressStage.TeamBuilding),
  };
  if (draftId !== undefined) {
    return {
      kind: 'finalise-draft',
      ideaId: draftId,
      fields: {
        ...copy,
        ...teamBuilding,
        status: 'active',
        visibility: form.isConfidential ? 'private' : 'public',
        publicSummary: report.summary,
      },
    };
  }
  return {
    kind: 'publish',
    idea: {
      ...copy,
      ...teamBuilding,
      icUserId: userId,
      executorIds: form.contributorInvolvement ? [userId] : [],
      buildingType: form.buildingType,
    },
  };
}

/** What a draft save stores: the form as typed (the number without its country code). */
export function draftFields(form: IdeaForm): IdeaInput {
  return storedCopy(form);
}

/** The "idea_created" details of a confirmed idea. */
export function createdEventDetails(report: AIReport): Record<string, unknown> {
  return { domain: report.detectedDomains?.[0] ?? 'Unknown', stage: IdeaProgressStage.TeamBuilding };
}

export function canConfirm(report: AIReport | null): boolean {
  return report !== null && report.totalScore >= MIN_CONFIRM_SCORE;
}

// ---------------------------------------------------------------------------------------------
// Loading a draft or an autosaved form

/**
 * Splits a loaded number that starts with "+" and 1 to 4 digits into its country code and the
 * rest. A code from the offered list wins (the longest that fits), so "+919876543210" keeps "+91".
 */
export function splitPhoneNumber(stored: string): { countryCode?: string; number: string } {
  const digits = /^\+(\d{1,4})/.exec(stored);
  if (digits === null) return { number: stored };
  const known = COUNTRY_CODES.map((entry) => entry.code)
    .filter((code) => stored.startsWith(code))
    .sort((a, b) => b.length - a.length)[0];
  const countryCode = known ?? `+${digits[1]}`;
  return { countryCode, number: stored.slice(countryCode.length).trimStart() };
}

function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** The form filled from a stored draft (missing fields keep their starting values). */
export function formFromIdea(idea: Idea): IdeaForm {
  return formFromRecord(idea as unknown as Record<string, unknown>);
}

/** The form from any record that holds form fields; unknown or mistyped fields are ignored. */
export function formFromRecord(record: Record<string, unknown>): IdeaForm {
  const form: IdeaForm = { ...INITIAL_FORM, attachments: [] };
  for (const field of ['title', 'overview', 'phoneNumber', 'deliverables', 'resourcesNeeded', 'keyGoals', 'deadline'] as const) {
    form[field] = textOf(record[field]);
  }
  if (typeof record.isConfidential === 'boolean') form.isConfidential = record.isConfidential;
  if (typeof record.contributorInvolvement === 'boolean') form.contributorInvolvement = record.contributorInvolvement;
  if (typeof record.progressStage === 'string') form.progressStage = record.progressStage as IdeaProgressStage;
  if (record.joinability === 'open' || record.joinability === 'knock' || record.joinability === 'invite-only') {
    form.joinability = record.joinability;
  }
  if (typeof record.maxTeamSize === 'number') form.maxTeamSize = record.maxTeamSize;
  if (Array.isArray(record.attachments)) form.attachments = record.attachments as IdeaForm['attachments'];
  if (typeof record.coverImageUrl === 'string' && record.coverImageUrl) form.coverImageUrl = record.coverImageUrl;
  if (typeof record.buildingType === 'string') form.buildingType = record.buildingType as BuildingType;
  if (Array.isArray(record.skillsRequired)) form.skillsRequired = record.skillsRequired.filter((entry) => typeof entry === 'string');
  return form;
}

/** The autosaved form, or null when there is none or it cannot be read (`remove` drops it then). */
export function restoreAutosave(stored: string | null, remove: () => void): IdeaForm | null {
  if (stored === null) return null;
  try {
    const parsed: unknown = JSON.parse(stored);
    if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) throw new Error('not a form record');
    return formFromRecord(parsed as Record<string, unknown>);
  } catch {
    remove();
    return null;
  }
}
