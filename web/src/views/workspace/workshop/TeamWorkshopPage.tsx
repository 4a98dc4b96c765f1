/**
 * The team workshop ("/idea/:ideaId/workshop"): the working room of one idea's team. It shows the
 * viewer's work with a suggested next step, the vote on a proposed plan, and four tabs (task
 * board, timeline, AI guide, team chat), and owns the handlers that connect them to the stores.
 */
import { lazy, Suspense, useCallback, useEffect, useMemo, useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { reportError } from '../../../core/errorReporting';
import { createTask } from '../../../core/services/taskService';
import { useToast } from '../../../core/toast/ToastContext';
import type { Idea } from '../../../core/types/idea';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { AnalyticsEventType } from '../../../core/vocabulary.generated';
import { AvatarGuide } from '../../shared/guide/AvatarGuide';
import { IdeaRoom, type RoomState } from '../room/IdeaRoom';
import { ProjectTimeline } from '../timeline/ProjectTimeline';
import { PlanVotePanel } from './PlanVotePanel';
import { TaskDialogHost } from './TaskDialogHost';
import { useTaskHandlers } from './useTaskHandlers';
import { useWorkshopActions } from './useWorkshopActions';
import { WorkshopHeader } from './WorkshopHeader';
import { milestones, roadmapOf, structuredReport, suggestion, tabFromAddress, taskCounters, workshopRoles, type WorkshopTab } from './workshopRules';
import { WorkspaceTabs } from './WorkspaceTabs';

const TeamChat = lazy(() => import('../chat/TeamChat').then((module) => ({ default: module.TeamChat })));
const AIGuideChat = lazy(() => import('../guide/AIGuideChat').then((module) => ({ default: module.AIGuideChat })));
const KanbanBoard = lazy(() => import('../board/KanbanBoard').then((module) => ({ default: module.KanbanBoard })));

const COMPONENT = 'TeamWorkshopPage';

const isTeamMember = (idea: Idea, viewer: UserProfile) => workshopRoles(idea, viewer).onTeam;

function Workshop({ data, idea, icUser, viewer }: RoomState) {
  const { addToast } = useToast();
  const [searchParams, setSearchParams] = useSearchParams();
  const [activeTab, setActiveTab] = useState<WorkshopTab>(() => tabFromAddress(searchParams.get('tab')) ?? 'board');
  const [selectedTask, setSelectedTask] = useState<Task | null>(null);
  const [focusChat, setFocusChat] = useState(() => tabFromAddress(searchParams.get('tab')) === 'discussion');

  // A known tab in the address opens that tab once and leaves the address; other values stay.
  const addressTab = tabFromAddress(searchParams.get('tab'));
  useEffect(() => {
    if (addressTab === null) return;
    setActiveTab(addressTab);
    if (addressTab === 'discussion') setFocusChat(true);
    setSearchParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.delete('tab');
        return next;
      },
      { replace: true },
    );
  }, [addressTab, setSearchParams]);

  const roles = useMemo(() => workshopRoles(idea, viewer), [idea, viewer]);
  const counters = useMemo(() => taskCounters(data.tasks, viewer.id), [data.tasks, viewer.id]);
  const milestoneCount = useMemo(() => milestones(idea.timelineEvents).length, [idea.timelineEvents]);
  const report = structuredReport(idea.aiReport);
  const roadmap = roadmapOf(report);
  const suggested = suggestion(counters.myTasks.length, counters.readyToClaim.length, roadmap[0]);

  const clearSelection = useCallback(() => setSelectedTask(null), []);
  const tasks = useTaskHandlers({ component: COMPONENT, ideaId: idea.id, viewerId: viewer.id, addToast, clearSelection });
  const actions = useWorkshopActions(idea, viewer.id, addToast);
  // Ruvi's approved suggestions land in To Do unassigned; the guide itself toasts how many were added.
  const addSuggestedTask = useCallback(
    (description: string) => {
      createTask({ ideaId: idea.id, description, status: 'todo', assigneeIds: [], priority: 'Medium' }).catch((error: unknown) => {
        reportError(error, { component: COMPONENT, function: 'handleAddSuggestedTask' });
        addToast('Failed to create task.', 'error');
      });
    },
    [idea.id, addToast],
  );


  const openTab = (tab: WorkshopTab) => {
    setActiveTab(tab);
    if (tab === 'discussion') setFocusChat(true);
  };

  const plan = idea.icPlan;
  return (
    <div className="mx-auto max-w-7xl space-y-6 px-4 py-6">
      <WorkshopHeader
        ideaId={idea.id}
        counts={{
          myTasks: counters.myTasks.length,
          readyToClaim: counters.readyToClaim.length,
          helpNeeded: counters.helpNeeded.length,
          teammates: data.teamMembers.length,
        }}
        suggestion={suggested}
        onOpenSuggestion={() => openTab(suggested.tab)}
        onAskTeam={() => openTab('discussion')}
      />

      {plan !== undefined && plan.status === 'proposed' && (
        <PlanVotePanel
          plan={plan}
          icName={icUser.displayName}
          viewerIsIc={roles.isIc}
          executorCount={(idea.executorIds ?? []).length}
          teamMembers={data.teamMembers}
          canVote={roles.isExecutor}
          hasVoted={roles.hasVoted}
          onVote={(vote) => void actions.handleVoteOnPlan(vote)}
        />
      )}

      <section className="space-y-4">
        <WorkspaceTabs
          active={activeTab}
          badges={{ board: counters.topLevel.length, timeline: milestoneCount, discussion: data.teamMembers.length }}
          onChoose={openTab}
        />
        <div id="workspace-panel" role="tabpanel" aria-labelledby={`workspace-tab-${activeTab}`}>
          <Suspense fallback={<p className="py-8 text-center text-slate-500 dark:text-slate-400">Loading Workshop...</p>}>
            {activeTab === 'board' && (
              <KanbanBoard
                tasks={data.tasks}
                teamMembers={data.teamMembers}
                idea={idea}
                currentUserId={viewer.id}
                isIC={roles.isIc}
                isEditor={roles.isEditor}
                addToast={addToast}
                onUpdateTaskStatus={tasks.handleUpdateTaskStatus}
                onQuickAddTask={(title) => tasks.handleQuickAddTask(title)}
                onSelectTask={(task: Task) => setSelectedTask(task)}
              />
            )}
            {activeTab === 'timeline' && (
              <ProjectTimeline
                roadmap={roadmap}
                timelineEvents={idea.timelineEvents}
                ideaCreatedAt={idea.createdAt}
                onGenerateTasks={(step, index) => void actions.handleGenerateTasks(step, index)}
                isGeneratingTasksForStep={actions.generatingIndex}
                isCurrentUserTheIC={roles.isIc}
                onUpdateRoadmap={actions.handleUpdateRoadmap}
              />
            )}
            {activeTab === 'guide' && (
              <AIGuideChat
                idea={idea}
                tasks={data.tasks}
                teamMembers={data.teamMembers}
                onAddTask={addSuggestedTask}
                canApproveTasks={roles.canEdit}
              />
            )}
            {activeTab === 'discussion' && (
              <TeamChat idea={idea} currentUserId={viewer.id} teamMembers={data.teamMembers} focusInput={focusChat} />
            )}
          </Suspense>
        </div>
      </section>

      <TaskDialogHost
        task={selectedTask}
        tasks={data.tasks}
        teamMembers={data.teamMembers}
        viewerId={viewer.id}
        canEdit={roles.canEdit}
        onTeam={roles.onTeam}
        handlers={tasks}
        onClose={clearSelection}
      />
      <AvatarGuide roomType="team-workshop" ideaId={idea.id} userId={viewer.id} />
    </div>
  );
}

export function TeamWorkshopPage() {
  return (
    <IdeaRoom
      roomName="Team Workshop"
      usageEvent={AnalyticsEventType.TeamWorkshopAccessed}
      mayEnter={isTeamMember}
      signInText="Please log in to access the Team Workshop."
      deniedText="You must be a team member to access the Team Workshop."
    >
      {(room) => <Workshop {...room} />}
    </IdeaRoom>
  );
}

export default TeamWorkshopPage;
