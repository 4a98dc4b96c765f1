/** The record the create-idea view writes, its starting values and the fixed choices it offers. */
import type { IdeaAttachment } from '../../../core/types/idea';
import { IdeaProgressStage, type BuildingType, type IdeaJoinability } from '../../../core/vocabulary';

export interface IdeaForm {
  title: string;
  overview: string;
  /** As typed, without the country code. */
  phoneNumber: string;
  deliverables: string;
  resourcesNeeded: string;
  isConfidential: boolean;
  contributorInvolvement: boolean;
  progressStage: IdeaProgressStage;
  joinability: IdeaJoinability;
  maxTeamSize: number;
  keyGoals: string;
  /** YYYY-MM-DD, or empty. */
  deadline: string;
  attachments: IdeaAttachment[];
  coverImageUrl?: string;
  buildingType?: BuildingType;
  /** Domains in the order they were ticked. */
  skillsRequired?: string[];
}

export const INITIAL_FORM: IdeaForm = {
  title: '',
  overview: '',
  phoneNumber: '',
  deliverables: '',
  resourcesNeeded: '',
  isConfidential: false,
  contributorInvolvement: true,
  progressStage: IdeaProgressStage.IdeaCollection,
  joinability: 'open',
  maxTeamSize: 25,
  keyGoals: '',
  deadline: '',
  attachments: [],
};

export type CollaborationMode = 'solo' | 'knock' | 'open' | 'invite-only';

export interface QuickSetup {
  collaborationMode: CollaborationMode;
  primaryDomain?: string;
  maxTeamSize: number;
  deadline?: string;
}

export const INITIAL_QUICK_SETUP: QuickSetup = { collaborationMode: 'knock', maxTeamSize: 10 };

export const MAX_ACTIVE_IDEAS = 5;
export const TEAM_SIZES = [10, 25, 50] as const;
export const DEFAULT_COUNTRY_CODE = '+91';

export const COUNTRY_CODES: readonly { code: string; country: string }[] = [
  { code: '+1', country: 'US/CA' },
  { code: '+44', country: 'UK' },
  { code: '+91', country: 'IN' },
  { code: '+86', country: 'CN' },
  { code: '+81', country: 'JP' },
  { code: '+49', country: 'DE' },
  { code: '+33', country: 'FR' },
  { code: '+61', country: 'AU' },
  { code: '+55', country: 'BR' },
  { code: '+7', country: 'RU' },
  { code: '+82', country: 'KR' },
  { code: '+65', country: 'SG' },
  { code: '+971', country: 'AE' },
  { code: '+966', country: 'SA' },
  { code: '+27', country: 'ZA' },
  { code: '+234', country: 'NG' },
  { code: '+20', country: 'EG' },
  { code: '+52', country: 'MX' },
  { code: '+34', country: 'ES' },
  { code: '+39', country: 'IT' },
  { code: '+31', country: 'NL' },
];

/** The local-storage key of a user's unsaved new idea. */
export function autosaveKey(userId: string): string {
  return `autosave-create-idea-${userId}`;
}

/** Today as YYYY-MM-DD in local time, the earliest deadline the date fields accept. */
export function todayText(now = new Date()): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}
