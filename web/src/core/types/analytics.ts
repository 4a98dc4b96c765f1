import type { AnalyticsEventType } from '../vocabulary.generated';

/** One usage event as the queue sends it; `timestamp` is the client's time of queueing in ms. */
export interface AnalyticsEventRecord {
  eventType: AnalyticsEventType;
  userId?: string;
  ideaId?: string;
  metadata: Record<string, unknown>;
  timestamp: number;
}

export interface GrowthPoint {
  /** UTC calendar date, YYYY-MM-DD. */
  date: string;
  count: number;
}

/** One idea as the analytics table shows it. */
export interface IdeaAnalyticsRow {
  id: string;
  title: string;
  creatorName: string;
  creatorEmail: string;
  stage: string;
  domain: string;
  joinsCount: number;
  teamSize: number;
  progressPercentage: number;
  status: string;
  createdAt: Date;
  isConfidential: boolean;
  contributorInvolvement: boolean;
  joinability: string;
}

/** The whole-product summary as the server answers it (creation times as ISO texts). */
export interface ComprehensiveAnalyticsRecord {
  totalUsers: number;
  /** Users active in the last 30 days. */
  activeUsers: number;
  newUsersThisWeek: number;
  newUsersThisMonth: number;
  userGrowthRate: number;
  totalIdeas: number;
  ideasThisWeek: number;
  ideasThisMonth: number;
  ideasByStage: Record<string, number>;
  ideasByDomain: Record<string, number>;
  averageTeamSize: number;
  ideasWithTeams: number;
  totalCollaborations: number;
  totalTeamFormations: number;
  averageIdeasPerUser: number;
  activeIdeas: number;
  ideasInProgress: number;
  userGrowthOverTime: GrowthPoint[];
  ideaGrowthOverTime: GrowthPoint[];
  visionStudioUsage: number;
  researchLabUsage: number;
  teamWorkshopUsage: number;
  monetizationHubUsage: number;
  topContributors: { name: string; count: number }[];
  stageProgression: Record<string, number>;
  domainDistribution: { domain: string; count: number; percentage: number }[];
  confidentialIdeas: number;
  ideasWithContributorInvolvement: number;
  readyToScaleIdeas: number;
}

/** The whole-product summary's figures; the ideas table reads its rows in pages. */
export type ComprehensiveAnalytics = ComprehensiveAnalyticsRecord;

/** One page of the ideas table as the server answers it (creation times as ISO texts). */
export interface IdeaRowsPage {
  /** The field names of each packed row, in order. */
  columns: string[];
  /** One list of values per idea, in the order of `columns`. */
  rows: unknown[][];
  /** How many rows match the filters. */
  total: number;
  /** Where the next page starts; null after the last. */
  nextOffset: number | null;
}
