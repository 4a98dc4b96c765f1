// Generated from server/core/vocabulary/vocabulary.json by tools/vocabulary; do not edit.

export const TaskStatus = {
  ToDo: 'todo',
  Doing: 'doing',
  Done: 'done',
} as const;
export type TaskStatus = (typeof TaskStatus)[keyof typeof TaskStatus];
export const TaskStatus_VALUES: readonly TaskStatus[] = Object.values(TaskStatus);

export const TaskPriority = {
  Low: 'Low',
  Medium: 'Medium',
  High: 'High',
} as const;
export type TaskPriority = (typeof TaskPriority)[keyof typeof TaskPriority];
export const TaskPriority_VALUES: readonly TaskPriority[] = Object.values(TaskPriority);

export const UserRole = {
  IC: 'ic',
  Executor: 'executor',
  Admin: 'admin',
  Guest: 'guest',
} as const;
export type UserRole = (typeof UserRole)[keyof typeof UserRole];
export const UserRole_VALUES: readonly UserRole[] = Object.values(UserRole);

export const IdeaProgressStage = {
  IdeaCollection: 'Idea Collection, Analysis & Blueprint',
  TeamBuilding: 'Initial Team Building',
  Research: 'Execution Prep & Research Phase',
  Prototyping: 'First Prototype In Progress',
  MVP: 'MVP Development',
  Testing: 'Refinement & Feedback',
  Launching: 'Launching & Marketing',
  FirstUsers: 'Acquiring First Users',
  Monetization: 'Monetization',
} as const;
export type IdeaProgressStage = (typeof IdeaProgressStage)[keyof typeof IdeaProgressStage];
export const IdeaProgressStage_VALUES: readonly IdeaProgressStage[] = Object.values(IdeaProgressStage);

export const ExecutorType = {
  Specialist: 'Specialist',
  Generalist: 'Generalist',
} as const;
export type ExecutorType = (typeof ExecutorType)[keyof typeof ExecutorType];
export const ExecutorType_VALUES: readonly ExecutorType[] = Object.values(ExecutorType);

export const Domain = {
  Tech: 'Tech',
  Creative: 'Creative & Design',
  Strategy: 'Strategy & Research',
  Sales: 'Sales & Funding',
  Marketing: 'Marketing & Growth',
  AIPrompting: 'AI & Prompt Engineering',
  Automation: 'Automation & Operations',
  Legal: 'Legal',
  Biology: 'Biology & Biomedical',
  Music: 'Music & Audio',
  Video: 'Video & Film',
  SocialMedia: 'Social Media & Content',
  Business: 'Business & Entrepreneurship',
  Healthcare: 'Healthcare & Medical',
  Education: 'Education & Learning',
  ECommerce: 'E-Commerce & Retail',
  Gaming: 'Gaming & Entertainment',
  Food: 'Food & Beverage',
  Fashion: 'Fashion & Apparel',
  RealEstate: 'Real Estate & Property',
  Finance: 'Finance & Fintech',
  Energy: 'Energy & Sustainability',
  Transportation: 'Transportation & Logistics',
} as const;
export type Domain = (typeof Domain)[keyof typeof Domain];
export const Domain_VALUES: readonly Domain[] = Object.values(Domain);

export const BuildingType = {
  Tech: 'tech',
  Research: 'research',
  Creative: 'creative',
  Healthcare: 'healthcare',
  Business: 'business',
  Legal: 'legal',
  Default: 'default',
} as const;
export type BuildingType = (typeof BuildingType)[keyof typeof BuildingType];
export const BuildingType_VALUES: readonly BuildingType[] = Object.values(BuildingType);

export const CommitmentLevel = {
  ShortTerm: 'Short-term',
  LongTerm: 'Long-term',
  Flexible: 'Flexible',
} as const;
export type CommitmentLevel = (typeof CommitmentLevel)[keyof typeof CommitmentLevel];
export const CommitmentLevel_VALUES: readonly CommitmentLevel[] = Object.values(CommitmentLevel);

export const NotificationType = {
  NewAssignment: 'new-assignment',
  HelpRequest: 'help-request',
  IdeaJoined: 'idea-joined',
  JoinRequest: 'join-request',
  CollaborationRequest: 'collaboration-request',
  CollaborationAccepted: 'collaboration-accepted',
  CollaborationFollowUp: 'collaboration-follow-up',
  Mention: 'mention',
  NewComment: 'new-comment',
  JoinRequestAccepted: 'join-request-accepted',
  TaskAssignmentRequest: 'task-assignment-request',
  TaskAssignmentApproved: 'task-assignment-approved',
  TaskAssignmentRejected: 'task-assignment-rejected',
  PlanProposed: 'plan-proposed',
  PlanApproved: 'plan-approved',
  PlanRejected: 'plan-rejected',
  ToolProposal: 'tool-proposal',
  IdeaInvitation: 'idea-invitation',
  InvitationAccepted: 'invitation-accepted',
  InvitationDeclined: 'invitation-declined',
  IdeaLeft: 'idea-left',
  Announcement: 'announcement',
  AccountWarning: 'account-warning',
} as const;
export type NotificationType = (typeof NotificationType)[keyof typeof NotificationType];
export const NotificationType_VALUES: readonly NotificationType[] = Object.values(NotificationType);

export const AnnouncementPriority = {
  Normal: 'normal',
  Important: 'important',
  Urgent: 'urgent',
} as const;
export type AnnouncementPriority = (typeof AnnouncementPriority)[keyof typeof AnnouncementPriority];
export const AnnouncementPriority_VALUES: readonly AnnouncementPriority[] = Object.values(AnnouncementPriority);

export const BadgeType = {
  Visionary: 'VISIONARY',
} as const;
export type BadgeType = (typeof BadgeType)[keyof typeof BadgeType];
export const BadgeType_VALUES: readonly BadgeType[] = Object.values(BadgeType);

export const ResourceCategory = {
  Design: 'Design',
  Development: 'Development',
  Marketing: 'Marketing',
  Research: 'Research',
  Funding: 'Funding',
  Operations: 'Operations',
  Legal: 'Legal',
  TechStack: 'Tech Stack',
  Component: 'Component',
  Material: 'Material',
  Tool: 'Tool',
  Supplier: 'Supplier',
  Competitor: 'Competitor',
  Inspiration: 'Inspiration',
  ResearchData: 'Research & Data',
} as const;
export type ResourceCategory = (typeof ResourceCategory)[keyof typeof ResourceCategory];
export const ResourceCategory_VALUES: readonly ResourceCategory[] = Object.values(ResourceCategory);

export const ProposalStatus = {
  Draft: 'draft',
  Proposed: 'proposed',
  Approved: 'approved',
  Rejected: 'rejected',
  Archived: 'archived',
} as const;
export type ProposalStatus = (typeof ProposalStatus)[keyof typeof ProposalStatus];
export const ProposalStatus_VALUES: readonly ProposalStatus[] = Object.values(ProposalStatus);

export const IdeaStatus = {
  Draft: 'draft',
  Active: 'active',
  Archived: 'archived',
} as const;
export type IdeaStatus = (typeof IdeaStatus)[keyof typeof IdeaStatus];
export const IdeaStatus_VALUES: readonly IdeaStatus[] = Object.values(IdeaStatus);

export const IdeaVisibility = {
  Public: 'public',
  Private: 'private',
} as const;
export type IdeaVisibility = (typeof IdeaVisibility)[keyof typeof IdeaVisibility];
export const IdeaVisibility_VALUES: readonly IdeaVisibility[] = Object.values(IdeaVisibility);

export const IdeaJoinability = {
  Open: 'open',
  Knock: 'knock',
  InviteOnly: 'invite-only',
} as const;
export type IdeaJoinability = (typeof IdeaJoinability)[keyof typeof IdeaJoinability];
export const IdeaJoinability_VALUES: readonly IdeaJoinability[] = Object.values(IdeaJoinability);

export const CollaborationProposalStatus = {
  Pending: 'pending',
  Accepted: 'accepted',
  Declined: 'declined',
} as const;
export type CollaborationProposalStatus = (typeof CollaborationProposalStatus)[keyof typeof CollaborationProposalStatus];
export const CollaborationProposalStatus_VALUES: readonly CollaborationProposalStatus[] = Object.values(CollaborationProposalStatus);

export const AnnouncementAudience = {
  All: 'all',
  IC: 'ic',
  Executor: 'executor',
} as const;
export type AnnouncementAudience = (typeof AnnouncementAudience)[keyof typeof AnnouncementAudience];
export const AnnouncementAudience_VALUES: readonly AnnouncementAudience[] = Object.values(AnnouncementAudience);

export const UserRestriction = {
  CreateIdeas: 'create_ideas',
  Comment: 'comment',
} as const;
export type UserRestriction = (typeof UserRestriction)[keyof typeof UserRestriction];
export const UserRestriction_VALUES: readonly UserRestriction[] = Object.values(UserRestriction);

export const AnalyticsEventType = {
  IdeaCreated: 'idea_created',
  TeamWorkshopAccessed: 'team_workshop_accessed',
  ResearchLabAccessed: 'research_lab_accessed',
  VisionStudioAccessed: 'vision_studio_accessed',
  MonetizationHubAccessed: 'monetization_hub_accessed',
} as const;
export type AnalyticsEventType = (typeof AnalyticsEventType)[keyof typeof AnalyticsEventType];
export const AnalyticsEventType_VALUES: readonly AnalyticsEventType[] = Object.values(AnalyticsEventType);

/** The street names of each domain's district; other values use DEFAULT_STREETS. */
export const DOMAIN_STREETS: Readonly<Record<Domain, readonly string[]>> = {
  [Domain.Tech]: ['Innovation Boulevard', 'Code Street', 'Digital Avenue', 'Tech Plaza', 'Byte Boulevard'],
  [Domain.Creative]: ['Art District', 'Creative Commons', 'Imagination Road', 'Design Drive', 'Gallery Lane'],
  [Domain.Strategy]: ['Strategy Street', 'Research Road', 'Analysis Avenue', 'Insight Boulevard', 'Planning Plaza'],
  [Domain.Sales]: ['Commerce Avenue', 'Business Boulevard', 'Revenue Road', 'Sales Street', 'Market Plaza'],
  [Domain.Marketing]: ['Growth Avenue', 'Outreach Road', 'Brand Boulevard', 'Campaign Street', 'Engagement Lane'],
  [Domain.AIPrompting]: ['AI Avenue', 'Prompt Plaza', 'Intelligence Road', 'Algorithm Boulevard', 'Neural Street'],
  [Domain.Automation]: ['Automation Avenue', 'Efficiency Road', 'System Street', 'Process Plaza', 'Workflow Boulevard'],
  [Domain.Legal]: ['Compliance Court', 'Legal Lane', 'Regulation Road', 'Justice Avenue', 'Law Boulevard'],
  [Domain.Biology]: ['Biology Boulevard', 'Biomedical Avenue', 'Research Road', 'Lab Lane', 'Science Street'],
  [Domain.Music]: ['Music Avenue', 'Audio Boulevard', 'Sound Street', 'Melody Lane', 'Harmony Road'],
  [Domain.Video]: ['Video Avenue', 'Film Boulevard', 'Production Plaza', 'Cinema Street', 'Studio Lane'],
  [Domain.SocialMedia]: ['Social Street', 'Content Avenue', 'Influencer Boulevard', 'Media Plaza', 'Network Road'],
  [Domain.Business]: ['Business Boulevard', 'Startup Street', 'Enterprise Avenue', 'Commerce Road', 'Venture Lane'],
  [Domain.Healthcare]: ['Healthcare Avenue', 'Medical Boulevard', 'Wellness Street', 'Clinic Lane', 'Health Road'],
  [Domain.Education]: ['Education Avenue', 'Learning Boulevard', 'Academy Street', 'School Lane', 'Knowledge Road'],
  [Domain.ECommerce]: ['E-Commerce Avenue', 'Retail Boulevard', 'Marketplace Street', 'Shop Lane', 'Store Road'],
  [Domain.Gaming]: ['Gaming Avenue', 'Entertainment Boulevard', 'Play Street', 'Game Lane', 'Arcade Road'],
  [Domain.Food]: ['Food Avenue', 'Culinary Boulevard', 'Kitchen Street', 'Dining Lane', 'Taste Road'],
  [Domain.Fashion]: ['Fashion Avenue', 'Style Boulevard', 'Design Street', 'Boutique Lane', 'Trend Road'],
  [Domain.RealEstate]: ['Real Estate Avenue', 'Property Boulevard', 'Development Street', 'Estate Lane', 'Property Road'],
  [Domain.Finance]: ['Finance Avenue', 'Banking Boulevard', 'Money Street', 'Investment Lane', 'Capital Road'],
  [Domain.Energy]: ['Energy Avenue', 'Sustainability Boulevard', 'Green Street', 'Power Lane', 'Eco Road'],
  [Domain.Transportation]: ['Transportation Avenue', 'Logistics Boulevard', 'Mobility Street', 'Transit Lane', 'Delivery Road'],
};
export const DEFAULT_STREETS: readonly string[] = ['Idea Street', 'Vision Road', 'Dream Avenue', 'Innovation Way', 'Future Boulevard'];

/** Display name and description of each building style; other values use UNKNOWN_BUILDING_TYPE_TEXT. */
export interface BuildingTypeText {
  readonly name: string;
  readonly description: string;
}
export const BUILDING_TYPE_TEXTS: Readonly<Record<BuildingType, BuildingTypeText>> = {
  [BuildingType.Tech]: { name: 'Tech Building', description: 'Modern tech building with glass facades and neon accents' },
  [BuildingType.Research]: { name: 'Research Dome', description: 'Dome-shaped observatory perfect for research and analysis' },
  [BuildingType.Creative]: { name: 'Creative Studio', description: 'Artistic structure with curved lines and vibrant colors' },
  [BuildingType.Healthcare]: { name: 'Healthcare Facility', description: 'Medical facility with clean lines and healing aesthetic' },
  [BuildingType.Business]: { name: 'Business Tower', description: 'Corporate tower for business and commerce' },
  [BuildingType.Legal]: { name: 'Legal Building', description: 'Classical building for legal and compliance matters' },
  [BuildingType.Default]: { name: 'Modern Building', description: 'Clean, modern geometric building' },
};
/** The order the building-style picker offers the styles in. */
export const BUILDING_TYPE_ORDER: readonly BuildingType[] = [BuildingType.Tech, BuildingType.Research, BuildingType.Creative, BuildingType.Healthcare, BuildingType.Business, BuildingType.Legal, BuildingType.Default];
export const UNKNOWN_BUILDING_TYPE_TEXT: BuildingTypeText = { name: 'Building', description: 'Standard building' };

/** Each progress stage with its percentage and the hue of its badge. */
export interface StageInfo {
  readonly stage: IdeaProgressStage;
  readonly percentage: number;
  readonly hue: string;
}
export const STAGES: readonly StageInfo[] = [
  { stage: IdeaProgressStage.IdeaCollection, percentage: 1, hue: 'purple' },
  { stage: IdeaProgressStage.TeamBuilding, percentage: 5, hue: 'blue' },
  { stage: IdeaProgressStage.Research, percentage: 15, hue: 'indigo' },
  { stage: IdeaProgressStage.Prototyping, percentage: 25, hue: 'sky' },
  { stage: IdeaProgressStage.MVP, percentage: 35, hue: 'cyan' },
  { stage: IdeaProgressStage.Testing, percentage: 50, hue: 'teal' },
  { stage: IdeaProgressStage.Launching, percentage: 65, hue: 'green' },
  { stage: IdeaProgressStage.FirstUsers, percentage: 75, hue: 'lime' },
  { stage: IdeaProgressStage.Monetization, percentage: 100, hue: 'yellow' },
];
export const UNKNOWN_STAGE_HUE = 'gray';
