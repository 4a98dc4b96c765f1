/** The `ideas` record and its sub-records, as stored (the document id travels as `id`). */
import type { Timestamp } from '../store';
import type {
  BuildingType,
  CommitmentLevel,
  IdeaJoinability,
  IdeaProgressStage,
  IdeaStatus,
  IdeaVisibility,
  ProposalStatus,
} from '../vocabulary';
import type { AIReport } from './aiReport';

export interface IdeaAttachment {
  name: string;
  type: string;
  dataUrl: string;
}

export interface ResearchLabVisibility {
  isPublic: boolean;
  analysis: boolean;
  executionPreparation: boolean;
  resourceLibrary: boolean;
}

export interface PlanStep {
  id: string;
  text: string;
}

export interface PlanPhase {
  id: string;
  title: string;
  description: string;
  steps: PlanStep[];
}

export interface PlanRejection {
  userId: string;
  reason: string;
}

export interface MindMapNode {
  id: string;
  text: string;
  children: MindMapNode[];
}

export interface ICPlan {
  status: ProposalStatus;
  approvals: string[];
  rejections: PlanRejection[];
  phases: PlanPhase[];
  notes?: unknown;
  mindMapData?: MindMapNode;
  keyQuestions?: Record<string, string>;
  /** Counts the plan's saves; a save names the revision it was edited from (the server refuses a stale one). */
  revision?: number;
}

export interface TimelineEvent {
  taskId: string;
  taskDescription: string;
  completedAt: string;
}

/** A time as stored: a backend timestamp, a record with `seconds`, or an ISO text. */
export type StoredTime = Timestamp | { seconds: number; nanoseconds?: number } | string;

export interface Idea {
  id: string;
  title: string;
  overview: string;
  deliverables?: string;
  resourcesNeeded?: string;
  keyGoals?: string;
  phoneNumber?: string;
  deadline?: string;
  attachments?: IdeaAttachment[];
  coverImageUrl?: string;
  icUserId: string;
  status: IdeaStatus;
  visibility?: IdeaVisibility;
  isConfidential?: boolean;
  contributorInvolvement?: boolean;
  joinability?: IdeaJoinability;
  maxTeamSize?: number;
  skillsRequired?: string[];
  commitmentRequired?: CommitmentLevel;
  progressStage: IdeaProgressStage;
  progressPercentage: number;
  aiReport?: AIReport | null;
  detectedDomains?: string[];
  publicSummary?: string;
  executorIds: string[];
  requestedExecutorIds?: string[];
  invitedUserIds?: string[];
  editorIds?: string[];
  strategistIds?: string[];
  visionStudioVisibleToExecutors?: boolean;
  researchLabVisibility?: ResearchLabVisibility;
  icPlan?: ICPlan;
  timelineEvents?: TimelineEvent[];
  collaboratingIdeaIds?: string[];
  pinnedMessageId?: string | null;
  likes?: string[];
  dislikes?: string[];
  reportCount?: number;
  reportedBy?: string[];
  keywords?: string[];
  buildingType?: BuildingType;
  streetAddress?: string;
  buildingNumber?: number;
  financials?: Record<string, unknown>;
  lastActivityAt?: StoredTime;
  createdAt?: StoredTime;
}

/** What the interface may send when it publishes or saves an idea (server-owned fields, search keywords included, left out). */
export type IdeaInput = Partial<
  Omit<
    Idea,
    | 'id'
    | 'likes'
    | 'dislikes'
    | 'reportCount'
    | 'reportedBy'
    | 'keywords'
    | 'requestedExecutorIds'
    | 'invitedUserIds'
    | 'icPlan'
    | 'timelineEvents'
    | 'collaboratingIdeaIds'
    | 'pinnedMessageId'
    | 'lastActivityAt'
    | 'createdAt'
  >
>;

export interface PublicIdeaFilters {
  stage?: string;
  commitment?: string;
  domain?: string;
  joinability?: string;
  sortBy?: string;
  deadline?: string;
}
