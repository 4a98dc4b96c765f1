// Generated from server/core/operations/operations.json by tools/operations; do not edit.
// The typed callers of the server operations; the service modules wrap them.
import type { AIReport, RoadmapStep } from '../types/aiReport';
import type { BulkIdeaResult, IdeaHealthTable, UserManagementStats, UserMetricsTable } from '../types/adminPanel';
import type { AnalyticsEventRecord, ComprehensiveAnalyticsRecord, IdeaRowsPage } from '../types/analytics';
import type { CollaborationProposal, ProposalAnswer } from '../types/collaborationProposal';
import type { ChatAttachment, ResourceInput, ResourceUpdate } from '../types/discussion';
import type { CostItem, FinanceLineChanges, FinancialComment, Financials, ModelVote, RevenueStream } from '../types/financials';
import type { ICPlan, Idea, IdeaInput } from '../types/idea';
import type { Task, TaskInput, TaskUpdate } from '../types/task';
import type { UserProfileData, UserRole } from '../types/user';
import type { BuildingType, IdeaProgressStage, IdeaStatus, NotificationType, TaskPriority, TaskStatus } from '../vocabulary.generated';
import type { AssistantAnswer, AssistantIdea, AssistantPerson, AssistantTask, MonetizationIdea, MonetizationModel, ReportIdeaData, ResearchFinding, ResourceSuggestion, SimilarityResult } from './geminiService';
import { callOperation } from './callOperation';

// Ideas

/** account, not restricted from "create_ideas"; may name only itself as `icUserId` / sole executor */
export interface PublishIdeaArguments {
  idea: IdeaInput;
  idempotencyKey?: string;
}
export function publishIdea(data: PublishIdeaArguments): Promise<Idea> {
  return callOperation<Idea>('publishIdea', data);
}

/** account, self, not restricted from "create_ideas"; with `draftId`: the owner of that idea */
export interface SaveIdeaDraftArguments {
  fields: IdeaInput;
  ownerId: string;
  draftId?: string;
}
export function saveIdeaDraft(data: SaveIdeaDraftArguments): Promise<string> {
  return callOperation<string>('saveIdeaDraft', data);
}

/** account; per field: `status`, `editorIds`, `strategistIds`, `visionStudioVisibleToExecutors`, `researchLabVisibility` owner only; all others owner or editor (no admin); a published idea cannot return to "draft" */
export interface UpdateIdeaArguments {
  ideaId: string;
  fields: IdeaInput;
}
export function updateIdea(data: UpdateIdeaArguments): Promise<unknown> {
  return callOperation<unknown>('updateIdea', data);
}

/** account; owner or admin; not back to "draft" */
export interface UpdateIdeaStatusArguments {
  ideaId: string;
  status: IdeaStatus;
}
export function updateIdeaStatus(data: UpdateIdeaStatusArguments): Promise<unknown> {
  return callOperation<unknown>('updateIdeaStatus', data);
}

/** account; owner or editor */
export interface UpdateIdeaProgressStageArguments {
  ideaId: string;
  stage: IdeaProgressStage;
}
export function updateIdeaProgressStage(data: UpdateIdeaProgressStageArguments): Promise<unknown> {
  return callOperation<unknown>('updateIdeaProgressStage', data);
}

/** account; owner or editor */
export interface UpdateIdeaReportArguments {
  ideaId: string;
  report: unknown;
}
export function updateIdeaReport(data: UpdateIdeaReportArguments): Promise<unknown> {
  return callOperation<unknown>('updateIdeaReport', data);
}

/** account; owner or editor */
export interface UpdateExecutionRoadmapArguments {
  ideaId: string;
  roadmap: unknown;
}
export function updateExecutionRoadmap(data: UpdateExecutionRoadmapArguments): Promise<unknown> {
  return callOperation<unknown>('updateExecutionRoadmap', data);
}

/** account; owner or admin */
export interface DeleteIdeaArguments {
  ideaId: string;
}
export function deleteIdea(data: DeleteIdeaArguments): Promise<unknown> {
  return callOperation<unknown>('deleteIdea', data);
}

/** account, self; idea visible */
export interface VoteOnIdeaArguments {
  ideaId: string;
  userId: string;
  voteType: 'like' | 'dislike';
}
export function voteOnIdea(data: VoteOnIdeaArguments): Promise<unknown> {
  return callOperation<unknown>('voteOnIdea', data);
}

/** account, self; idea visible (the owner's own flag is ignored) */
export interface ReportIdeaArguments {
  ideaId: string;
  userId: string;
}
export function reportIdea(data: ReportIdeaArguments): Promise<unknown> {
  return callOperation<unknown>('reportIdea', data);
}

/** account, self; idea active, visible and `joinability` "open", or caller invited; "Idea Full" at `maxTeamSize` */
export interface JoinIdeaArguments {
  ideaId: string;
  userId: string;
}
export function joinIdea(data: JoinIdeaArguments): Promise<unknown> {
  return callOperation<unknown>('joinIdea', data);
}

/** account, self; idea visible; not already a member */
export interface RequestToJoinIdeaArguments {
  ideaId: string;
  userId: string;
}
export function requestToJoinIdea(data: RequestToJoinIdeaArguments): Promise<unknown> {
  return callOperation<unknown>('requestToJoinIdea', data);
}

/** account, self; an executor, not the owner */
export interface LeaveIdeaArguments {
  ideaId: string;
  userId: string;
}
export function leaveIdea(data: LeaveIdeaArguments): Promise<unknown> {
  return callOperation<unknown>('leaveIdea', data);
}

/** account, self (approver); owner or editor; request pending */
export interface ApproveJoinRequestArguments {
  ideaId: string;
  requesterId: string;
  approverId: string;
}
export function approveJoinRequest(data: ApproveJoinRequestArguments): Promise<unknown> {
  return callOperation<unknown>('approveJoinRequest', data);
}

/** account; the requester themself, or owner or editor */
export interface DeclineJoinRequestArguments {
  ideaId: string;
  requesterId: string;
}
export function declineJoinRequest(data: DeclineJoinRequestArguments): Promise<unknown> {
  return callOperation<unknown>('declineJoinRequest', data);
}

/** account, self (inviter); owner or editor; invitee must exist */
export interface InviteToIdeaArguments {
  ideaId: string;
  inviteeId: string;
  inviterId: string;
  message?: string;
}
export function inviteToIdea(data: InviteToIdeaArguments): Promise<unknown> {
  return callOperation<unknown>('inviteToIdea', data);
}

/** account, self; caller invited */
export interface AcceptInvitationArguments {
  ideaId: string;
  userId: string;
}
export function acceptInvitation(data: AcceptInvitationArguments): Promise<unknown> {
  return callOperation<unknown>('acceptInvitation', data);
}

/** account, self; caller invited */
export interface DeclineInvitationArguments {
  ideaId: string;
  userId: string;
}
export function declineInvitation(data: DeclineInvitationArguments): Promise<unknown> {
  return callOperation<unknown>('declineInvitation', data);
}

/** account, self (proposer); owner, editor or strategist; cannot set "approved"; `failed-precondition` when `plan.revision` is not the stored revision */
export interface SaveIcPlanArguments {
  ideaId: string;
  plan: Partial<ICPlan>;
  propose: boolean;
  ideaTitle: string;
  teamMemberIds: string[];
  proposerId: string;
}
export function saveIcPlan(data: SaveIcPlanArguments): Promise<{ revision: number }> {
  return callOperation<{ revision: number }>('saveIcPlan', data);
}

/** account, self; member; `failed-precondition` without a plan */
export interface VoteOnPlanArguments {
  ideaId: string;
  userId: string;
  vote: 'approve' | 'reject';
  reason?: string;
}
export function voteOnPlan(data: VoteOnPlanArguments): Promise<unknown> {
  return callOperation<unknown>('voteOnPlan', data);
}

/** account, self; idea visible; `failed-precondition` when the model is not in `financials.recommendedModels` */
export interface VoteOnMonetizationModelArguments {
  ideaId: string;
  userId: string;
  modelId: string;
  vote: 'upvote' | 'downvote';
}
export function voteOnMonetizationModel(data: VoteOnMonetizationModelArguments): Promise<ModelVote[]> {
  return callOperation<ModelVote[]>('voteOnMonetizationModel', data);
}

/** account, self, not restricted from "comment"; idea visible */
export interface AddFinancialsCommentArguments {
  ideaId: string;
  userId: string;
  content: string;
  section?: string;
}
export function addFinancialsComment(data: AddFinancialsCommentArguments): Promise<FinancialComment> {
  return callOperation<FinancialComment>('addFinancialsComment', data);
}

/** account, member */
export interface SaveFinanceEntriesArguments {
  ideaId: string;
  revenueStreams?: FinanceLineChanges<RevenueStream>;
  costStructure?: FinanceLineChanges<CostItem>;
}
export function saveFinanceEntries(data: SaveFinanceEntriesArguments): Promise<Financials> {
  return callOperation<Financials>('saveFinanceEntries', data);
}

/** account, member; at most 50 models */
export interface SaveMonetizationModelsArguments {
  ideaId: string;
  models: MonetizationModel[];
}
export function saveMonetizationModels(data: SaveMonetizationModelsArguments): Promise<unknown> {
  return callOperation<unknown>('saveMonetizationModels', data);
}

/** anyone (a pure lookup) */
export interface GetDefaultBuildingTypeArguments {
  domains: string[];
}
export function getDefaultBuildingType(data: GetDefaultBuildingTypeArguments): Promise<BuildingType> {
  return callOperation<BuildingType>('getDefaultBuildingType', data);
}

/** anyone (a pure lookup) */
export interface GetBuildingTypeForIdeaArguments {
  chosenType?: BuildingType;
  domains: string[];
}
export function getBuildingTypeForIdea(data: GetBuildingTypeForIdeaArguments): Promise<BuildingType> {
  return callOperation<BuildingType>('getBuildingTypeForIdea', data);
}

// Tasks

/** account; member or admin; `isMilestone` true only owner, editor or admin; assignees must be on the team */
export interface CreateTaskArguments {
  task: TaskInput;
}
export function createTask(data: CreateTaskArguments): Promise<Task> {
  return callOperation<Task>('createTask', data);
}

/** account; owner, editor or admin */
export interface UpdateTaskArguments {
  taskId: string;
  fields: TaskUpdate;
}
export function updateTask(data: UpdateTaskArguments): Promise<unknown> {
  return callOperation<unknown>('updateTask', data);
}

/** account; member or admin; on an "open" idea, moving off To Do needs an assignee, the owner or an editor */
export interface UpdateTaskStatusArguments {
  taskId: string;
  status: TaskStatus;
}
export function updateTaskStatus(data: UpdateTaskStatusArguments): Promise<unknown> {
  return callOperation<unknown>('updateTaskStatus', data);
}

/** account; owner, editor or admin */
export interface UpdateTaskPriorityArguments {
  taskId: string;
  priority: TaskPriority;
}
export function updateTaskPriority(data: UpdateTaskPriorityArguments): Promise<unknown> {
  return callOperation<unknown>('updateTaskPriority', data);
}

/** account; owner, editor or admin */
export interface DeleteTaskArguments {
  taskId: string;
}
export function deleteTask(data: DeleteTaskArguments): Promise<unknown> {
  return callOperation<unknown>('deleteTask', data);
}

/** account, self (assigner); taking it oneself: member; assigning another: owner, editor or admin, assignee on the team */
export interface AssignTaskArguments {
  taskId: string;
  assigneeId: string;
  assignerId: string;
}
export function assignTask(data: AssignTaskArguments): Promise<unknown> {
  return callOperation<unknown>('assignTask', data);
}

/** account; oneself: an assignee or a member; someone else: owner, editor or admin */
export interface LeaveTaskArguments {
  taskId: string;
  userId: string;
}
export function leaveTask(data: LeaveTaskArguments): Promise<unknown> {
  return callOperation<unknown>('leaveTask', data);
}

/** account, self; member */
export interface ToggleHelpRequestArguments {
  taskId: string;
  userId: string;
}
export function toggleHelpRequest(data: ToggleHelpRequestArguments): Promise<unknown> {
  return callOperation<unknown>('toggleHelpRequest', data);
}

/** account, self; member */
export interface RequestToWorkOnTaskArguments {
  taskId: string;
  userId: string;
}
export function requestToWorkOnTask(data: RequestToWorkOnTaskArguments): Promise<unknown> {
  return callOperation<unknown>('requestToWorkOnTask', data);
}

/** account, self (approver); owner or editor; request pending */
export interface ApproveTaskRequestArguments {
  taskId: string;
  requesterId: string;
  approverId: string;
}
export function approveTaskRequest(data: ApproveTaskRequestArguments): Promise<unknown> {
  return callOperation<unknown>('approveTaskRequest', data);
}

/** account, self (rejecter); owner or editor; request pending */
export interface RejectTaskRequestArguments {
  taskId: string;
  requesterId: string;
  rejecterId: string;
  reason: string;
}
export function rejectTaskRequest(data: RejectTaskRequestArguments): Promise<unknown> {
  return callOperation<unknown>('rejectTaskRequest', data);
}

// Discussion

/** account, self, not restricted from "comment"; idea visible */
export interface AddCommentArguments {
  ideaId: string;
  userId: string;
  userDisplayName: string;
  userAvatarUrl: string;
  text: string;
}
export function addComment(data: AddCommentArguments): Promise<unknown> {
  return callOperation<unknown>('addComment', data);
}

/** account (userId, if given, self); owner or editor */
export interface SetPinnedMessageArguments {
  ideaId: string;
  messageId: string | null;
  userId?: string;
}
export function setPinnedMessage(data: SetPinnedMessageArguments): Promise<unknown> {
  return callOperation<unknown>('setPinnedMessage', data);
}

/** account, self; member */
export interface ToggleMessageStarArguments {
  ideaId: string;
  messageId: string;
  userId: string;
}
export function toggleMessageStar(data: ToggleMessageStarArguments): Promise<unknown> {
  return callOperation<unknown>('toggleMessageStar', data);
}

/** account, self; member */
export interface ToggleMessageReactionArguments {
  ideaId: string;
  messageId: string;
  emoji: string;
  userId: string;
}
export function toggleMessageReaction(data: ToggleMessageReactionArguments): Promise<unknown> {
  return callOperation<unknown>('toggleMessageReaction', data);
}

/** account, self; member */
export interface SetTypingStatusArguments {
  ideaId: string;
  userId: string;
  displayName: string;
}
export function setTypingStatus(data: SetTypingStatusArguments): Promise<unknown> {
  return callOperation<unknown>('setTypingStatus', data);
}

/** account, self (no team check, so a leaver can clear it) */
export interface ClearTypingStatusArguments {
  ideaId: string;
  userId: string;
}
export function clearTypingStatus(data: ClearTypingStatusArguments): Promise<unknown> {
  return callOperation<unknown>('clearTypingStatus', data);
}

/** account, self; member. The text is cleaned as the interface's validator cleans it (at most 5,000 characters; may be empty with an attachment); the attachment must be a file of the file store the caller uploaded */
export interface SendTeamMessageArguments {
  ideaId: string;
  userId: string;
  text: string;
  replyToMessageId?: string;
  attachment?: ChatAttachment;
}
export function sendTeamMessage(data: SendTeamMessageArguments): Promise<{ id: string }> {
  return callOperation<{ id: string }>('sendTeamMessage', data);
}

/** account; owner, editor or admin */
export interface AddResourceArguments {
  ideaId: string;
  resource: ResourceInput;
}
export function addResource(data: AddResourceArguments): Promise<string> {
  return callOperation<string>('addResource', data);
}

/** account; owner, editor, admin, or the adder while a member */
export interface UpdateResourceArguments {
  ideaId: string;
  resourceId: string;
  fields: ResourceUpdate;
}
export function updateResource(data: UpdateResourceArguments): Promise<unknown> {
  return callOperation<unknown>('updateResource', data);
}

/** account; owner, editor, admin, or the adder while a member */
export interface DeleteResourceArguments {
  ideaId: string;
  resourceId: string;
}
export function deleteResource(data: DeleteResourceArguments): Promise<unknown> {
  return callOperation<unknown>('deleteResource', data);
}

/** account; owner, editor, admin, or the adder while a member, for every named resource */
export interface DeleteResourcesArguments {
  ideaId: string;
  resourceIds: string[];
}
export function deleteResources(data: DeleteResourcesArguments): Promise<number> {
  return callOperation<number>('deleteResources', data);
}

/** account, self; member or admin, or an outsider who may see the idea while its resource library is open to outsiders */
export interface ToggleResourceUpvoteArguments {
  ideaId: string;
  resourceId: string;
  userId: string;
}
export function toggleResourceUpvote(data: ToggleResourceUpvoteArguments): Promise<unknown> {
  return callOperation<unknown>('toggleResourceUpvote', data);
}

// Notifications and collaboration proposals

/** account, self (actor); type "mention": caller and recipient both members of the linked idea (text rewritten by the server); "announcement": admin only; any other type refused */
export interface AddNotificationArguments {
  userId: string;
  actorId: string;
  type: NotificationType;
  message: string;
  link: string;
  extraData?: Record<string, unknown>;
}
export function addNotification(data: AddNotificationArguments): Promise<string> {
  return callOperation<string>('addNotification', data);
}

/** signed in (guests too), not banned; the recipient only */
export interface MarkNotificationAsReadArguments {
  notificationId: string;
}
export function markNotificationAsRead(data: MarkNotificationAsReadArguments): Promise<unknown> {
  return callOperation<unknown>('markNotificationAsRead', data);
}

/** signed in (guests too), not banned, self */
export interface MarkAllNotificationsAsReadArguments {
  userId: string;
}
export function markAllNotificationsAsRead(data: MarkAllNotificationsAsReadArguments): Promise<unknown> {
  return callOperation<unknown>('markAllNotificationsAsRead', data);
}

/** account, self; owner of `fromIdeaId`; `toIdeaId` visible */
export interface ProposeCollaborationArguments {
  fromIdeaId: string;
  toIdeaId: string;
  proposerId: string;
  message: string;
}
export function proposeCollaboration(data: ProposeCollaborationArguments): Promise<unknown> {
  return callOperation<unknown>('proposeCollaboration', data);
}

/** account, self; owner of the proposal's `toIdeaId` */
export interface UpdateProposalStatusArguments {
  proposalId: string;
  status: ProposalAnswer;
  userId: string;
}
export function updateProposalStatus(data: UpdateProposalStatusArguments): Promise<unknown> {
  return callOperation<unknown>('updateProposalStatus', data);
}

/** account, self; the proposal's proposer */
export interface FollowUpOnProposalArguments {
  proposalId: string;
  message: string;
  userId: string;
}
export function followUpOnProposal(data: FollowUpOnProposalArguments): Promise<unknown> {
  return callOperation<unknown>('followUpOnProposal', data);
}

/** signed in, not banned; owner of the idea or admin */
export interface FindPendingProposalsForIdeaArguments {
  ideaId: string;
}
export function findPendingProposalsForIdea(data: FindPendingProposalsForIdeaArguments): Promise<CollaborationProposal[]> {
  return callOperation<CollaborationProposal[]>('findPendingProposalsForIdea', data);
}

/** signed in, not banned; owner of the idea or admin */
export interface FindProposalsFromIdeaArguments {
  ideaId: string;
}
export function findProposalsFromIdea(data: FindProposalsFromIdeaArguments): Promise<CollaborationProposal[]> {
  return callOperation<CollaborationProposal[]>('findProposalsFromIdea', data);
}

/** signed in, not banned; `proposingIcId` is the caller, or owner of the idea, or admin */
export interface FindUserProposalsForIdeaArguments {
  ideaId: string;
  proposingIcId: string;
}
export function findUserProposalsForIdea(data: FindUserProposalsForIdeaArguments): Promise<CollaborationProposal[]> {
  return callOperation<CollaborationProposal[]>('findUserProposalsForIdea', data);
}

/** signed in, not banned; owner of either idea or admin */
export interface FindPendingProposalBetweenArguments {
  fromIdeaId: string;
  toIdeaId: string;
}
export function findPendingProposalBetween(data: FindPendingProposalBetweenArguments): Promise<CollaborationProposal | null> {
  return callOperation<CollaborationProposal | null>('findPendingProposalBetween', data);
}

// Profiles

/** signed in (guests too), not banned; the data is the fields themselves: displayName, username, portfolioUrl, avatarUrl, bio, executorType, domains, commitment, availability, hasCompletedExecutorOnboarding */
export type UpdateCurrentUserArguments = Partial<UserProfileData>;
export function updateCurrentUser(data: UpdateCurrentUserArguments): Promise<Partial<UserProfileData>> {
  return callOperation<Partial<UserProfileData>>('updateCurrentUser', data);
}

/** signed in (guests too), not banned; role "ic" or "executor" */
export interface SetRoleArguments {
  role: UserRole;
}
export function setRole(data: SetRoleArguments): Promise<{ role: UserRole; avatarUrl: string }> {
  return callOperation<{ role: UserRole; avatarUrl: string }>('setRole', data);
}

/** signed in (guests too), not banned */
export function updateLastActiveAt(): Promise<unknown> {
  return callOperation<unknown>('updateLastActiveAt', {});
}

// AI analyst

/** signed in (guests too), not banned; the idea readable if stored */
export interface GenerateIdeaReportArguments {
  ideaData: ReportIdeaData;
  isRegeneration?: boolean;
}
export function generateIdeaReport(data: GenerateIdeaReportArguments): Promise<AIReport> {
  return callOperation<AIReport>('generateIdeaReport', data);
}

/** signed in (guests too), not banned; compares the texts sent */
export interface FindSimilarIdeaArguments {
  newIdea: { title: string; overview: string };
  existingIdeas: { id: string; title: string; overview: string }[];
}
export function findSimilarIdea(data: FindSimilarIdeaArguments): Promise<SimilarityResult> {
  return callOperation<SimilarityResult>('findSimilarIdea', data);
}

/** signed in (guests too), not banned */
export interface GenerateTasksFromRoadmapStepArguments {
  step: Pick<RoadmapStep, 'action' | 'deliverable'> & Partial<RoadmapStep>;
}
export function generateTasksFromRoadmapStep(data: GenerateTasksFromRoadmapStepArguments): Promise<string[]> {
  return callOperation<string[]>('generateTasksFromRoadmapStep', data);
}

/** signed in (guests too), not banned */
export interface GenerateResourceSuggestionsArguments {
  ideaTitle: string;
  resourcesNeeded: string;
}
export function generateResourceSuggestions(data: GenerateResourceSuggestionsArguments): Promise<ResourceSuggestion[]> {
  return callOperation<ResourceSuggestion[]>('generateResourceSuggestions', data);
}

/** signed in (guests too), not banned */
export interface SummarizeResourceContentArguments {
  name: string;
  description: string;
}
export function summarizeResourceContent(data: SummarizeResourceContentArguments): Promise<string> {
  return callOperation<string>('summarizeResourceContent', data);
}

/** signed in (guests too), not banned; the idea readable if stored; `failed-precondition` with the offline provider */
export interface RunResearchSweepArguments {
  idea: { id?: string; title: string; overview: string; skillsRequired?: string[] };
}
export function runResearchSweep(data: RunResearchSweepArguments): Promise<ResearchFinding[]> {
  return callOperation<ResearchFinding[]>('runResearchSweep', data);
}

/** signed in (guests too), not banned; `idea.id` must name a readable stored idea */
export interface GenerateMonetizationPathwaysArguments {
  idea: MonetizationIdea;
  teamSize: number;
  currentRevenue?: number;
}
export function generateMonetizationPathways(data: GenerateMonetizationPathwaysArguments): Promise<MonetizationModel[]> {
  return callOperation<MonetizationModel[]>('generateMonetizationPathways', data);
}

/** signed in (guests too), not banned; `idea.id` must name a readable stored idea */
export interface GetChatbotResponseArguments {
  idea: AssistantIdea;
  tasks: AssistantTask[];
  users: AssistantPerson[];
  userQuery: string;
}
export function getChatbotResponse(data: GetChatbotResponseArguments): Promise<AssistantAnswer> {
  return callOperation<AssistantAnswer>('getChatbotResponse', data);
}

// City chat

/** account, self (guests only watch); the text cleaned as the interface's validator cleans it, at most 1,000 characters */
export interface SendCityMessageArguments {
  userId: string;
  text: string;
}
export function sendCityMessage(data: SendCityMessageArguments): Promise<{ id: string }> {
  return callOperation<{ id: string }>('sendCityMessage', data);
}

// Announcements

/** administrators, self as `createdBy`; `link` an in-application path, `expiresAt` ISO text */
export interface CreateAnnouncementArguments {
  title: string;
  message: string;
  priority: string;
  createdBy: string;
  expiresAt?: string;
  isPinned?: boolean;
  targetAudience?: string;
  link?: string;
}
export function createAnnouncement(data: CreateAnnouncementArguments): Promise<string> {
  return callOperation<string>('createAnnouncement', data);
}

/** anyone signed in */
export function getActiveAnnouncements(): Promise<Record<string, unknown>[]> {
  return callOperation<Record<string, unknown>[]>('getActiveAnnouncements', {});
}

/** administrators */
export interface DeleteAnnouncementArguments {
  announcementId: string;
}
export function deleteAnnouncement(data: DeleteAnnouncementArguments): Promise<unknown> {
  return callOperation<unknown>('deleteAnnouncement', data);
}

/** administrators */
export interface ToggleAnnouncementPinArguments {
  announcementId: string;
  isPinned: boolean;
}
export function toggleAnnouncementPin(data: ToggleAnnouncementPinArguments): Promise<unknown> {
  return callOperation<unknown>('toggleAnnouncementPin', data);
}

// Push delivery

/** signed in (guests too), not banned, self */
export interface GetPushSettingsArguments {
  userId: string;
}
export function getPushSettings(data: GetPushSettingsArguments): Promise<{ publicKey: string; enabled: boolean; subscribed: boolean }> {
  return callOperation<{ publicKey: string; enabled: boolean; subscribed: boolean }>('getPushSettings', data);
}

/** signed in (guests too), not banned, self */
export interface SavePushSubscriptionArguments {
  userId: string;
  subscription: PushSubscriptionJSON;
}
export function savePushSubscription(data: SavePushSubscriptionArguments): Promise<unknown> {
  return callOperation<unknown>('savePushSubscription', data);
}

/** signed in (guests too), not banned, self */
export interface RemovePushSubscriptionArguments {
  userId: string;
  endpoint?: string;
}
export function removePushSubscription(data: RemovePushSubscriptionArguments): Promise<unknown> {
  return callOperation<unknown>('removePushSubscription', data);
}

/** signed in (guests too), not banned, self */
export interface SetSystemNotificationsArguments {
  userId: string;
  enabled: boolean;
}
export function setSystemNotifications(data: SetSystemNotificationsArguments): Promise<unknown> {
  return callOperation<unknown>('setSystemNotifications', data);
}

// Usage analytics

/** account, not banned; every event is stored with the caller as `userId` (naming another user is refused); 1 to 10 events of the catalogue (`AnalyticsEventType`), `metadata` at most 2,000 bytes */
export interface RecordAnalyticsEventsArguments {
  events: AnalyticsEventRecord[];
}
export function recordAnalyticsEvents(data: RecordAnalyticsEventsArguments): Promise<string> {
  return callOperation<string>('recordAnalyticsEvents', data);
}

/** administrators only */
export interface GetComprehensiveAnalyticsArguments {
  utcOffsetMinutes?: number;
}
export function getComprehensiveAnalytics(data: GetComprehensiveAnalyticsArguments): Promise<ComprehensiveAnalyticsRecord> {
  return callOperation<ComprehensiveAnalyticsRecord>('getComprehensiveAnalytics', data);
}

/** administrators only */
export interface GetAnalyticsIdeaRowsArguments {
  sortBy?: string;
  direction?: string;
  search?: string;
  stage?: string;
  status?: string;
  offset?: number;
  limit?: number;
}
export function getAnalyticsIdeaRows(data: GetAnalyticsIdeaRowsArguments): Promise<IdeaRowsPage> {
  return callOperation<IdeaRowsPage>('getAnalyticsIdeaRows', data);
}

/** administrators only */
export interface CalculateIdeaHealthMetricsArguments {
  healthStatus?: string;
  offset?: number;
  limit?: number;
}
export function calculateIdeaHealthMetrics(data: CalculateIdeaHealthMetricsArguments): Promise<IdeaHealthTable> {
  return callOperation<IdeaHealthTable>('calculateIdeaHealthMetrics', data);
}

/** administrators only */
export interface CalculateUserMetricsArguments {
  withStats?: boolean;
  filter?: string;
  search?: string;
  offset?: number;
  limit?: number;
}
export function calculateUserMetrics(data: CalculateUserMetricsArguments): Promise<UserMetricsTable> {
  return callOperation<UserMetricsTable>('calculateUserMetrics', data);
}

/** administrators only */
export function getUserManagementStats(): Promise<UserManagementStats> {
  return callOperation<UserManagementStats>('getUserManagementStats', {});
}

/** administrators; never themselves or the last administrator */
export interface BanUserArguments {
  userId: string;
  reason?: string;
}
export function banUser(data: BanUserArguments): Promise<unknown> {
  return callOperation<unknown>('banUser', data);
}

/** administrators */
export interface UnbanUserArguments {
  userId: string;
}
export function unbanUser(data: UnbanUserArguments): Promise<unknown> {
  return callOperation<unknown>('unbanUser', data);
}

/** administrators */
export interface WarnUserArguments {
  userId: string;
  message: string;
}
export function warnUser(data: WarnUserArguments): Promise<unknown> {
  return callOperation<unknown>('warnUser', data);
}

/** administrators; never themselves or the last administrator */
export interface RestrictUserArguments {
  userId: string;
  restrictions: string[];
}
export function restrictUser(data: RestrictUserArguments): Promise<unknown> {
  return callOperation<unknown>('restrictUser', data);
}

/** administrators */
export interface UnrestrictUserArguments {
  userId: string;
}
export function unrestrictUser(data: UnrestrictUserArguments): Promise<unknown> {
  return callOperation<unknown>('unrestrictUser', data);
}

/** administrators; never themselves or the last administrator */
export interface DeleteUserArguments {
  userId: string;
}
export function deleteUser(data: DeleteUserArguments): Promise<unknown> {
  return callOperation<unknown>('deleteUser', data);
}

/** administrators */
export function backfillLastActiveAt(): Promise<{ updated: number; errors: number }> {
  return callOperation<{ updated: number; errors: number }>('backfillLastActiveAt', {});
}

/** administrators */
export interface BulkArchiveIdeasArguments {
  ideaIds: string[];
}
export function bulkArchiveIdeas(data: BulkArchiveIdeasArguments): Promise<BulkIdeaResult> {
  return callOperation<BulkIdeaResult>('bulkArchiveIdeas', data);
}

/** administrators */
export interface BulkDeleteIdeasArguments {
  ideaIds: string[];
}
export function bulkDeleteIdeas(data: BulkDeleteIdeasArguments): Promise<BulkIdeaResult> {
  return callOperation<BulkIdeaResult>('bulkDeleteIdeas', data);
}
