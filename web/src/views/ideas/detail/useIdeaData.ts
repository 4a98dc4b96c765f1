/**
 * The live loader of one idea with its people, tasks and resources, shared by the idea page and
 * the idea's rooms. The subscriptions are renewed when the idea id or the signed-in user changes
 * and end when the view is left; tasks and resources are followed only while the idea record says
 * the viewer may read them (see `readableTeamRecords`).
 */
import { useEffect, useState } from 'react';
import { errorCode, isAccessLost } from '../../../core/errorDetail';
import { reportError } from '../../../core/errorReporting';
import { findPendingProposalsForIdea, findProposalsFromIdea } from '../../../core/services/notificationService';
import { getUser, getUsersByIds } from '../../../core/services/userProfiles';
import { collection, db, doc, onSnapshot, orderBy, query, where } from '../../../core/store';
import type { CollaborationProposal } from '../../../core/types/collaborationProposal';
import type { Resource } from '../../../core/types/discussion';
import type { Idea } from '../../../core/types/idea';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { readableTeamRecords, type RoleViewer } from './ideaViewerRoles';

export interface IdeaData {
  idea: Idea | null;
  icUser: UserProfile | null;
  tasks: Task[];
  executors: UserProfile[];
  /** The Idea Contributor, then the executors; each person once. */
  teamMembers: UserProfile[];
  incomingProposals: CollaborationProposal[];
  outgoingProposals: CollaborationProposal[];
  requestedExecutors: UserProfile[];
  /** Newest first. */
  resources: Resource[];
  isLoading: boolean;
  error: string | null;
}

const EMPTY: IdeaData = {
  idea: null,
  icUser: null,
  tasks: [],
  executors: [],
  teamMembers: [],
  incomingProposals: [],
  outgoingProposals: [],
  requestedExecutors: [],
  resources: [],
  isLoading: true,
  error: null,
};

const COMPONENT = 'useIdeaData';

/** The Idea Contributor followed by the executors, keeping the first occurrence of each person. */
/** Stands in for a person whose account was deleted, so the pages that name them still show. */
export function formerMember(id: string): UserProfile {
  return { id, displayName: 'Former member', email: '' };
}

export function buildTeamMembers(icUser: UserProfile | null, executors: readonly UserProfile[]): UserProfile[] {
  const seen = new Set<string>();
  const members: UserProfile[] = [];
  for (const person of icUser === null ? executors : [icUser, ...executors]) {
    if (seen.has(person.id)) continue;
    seen.add(person.id);
    members.push(person);
  }
  return members;
}

/** Whether a new record of the idea changes who must be read again. */
function peopleChanged(previous: Idea | null, next: Idea): boolean {
  if (previous === null) return true;
  return (
    previous.icUserId !== next.icUserId ||
    JSON.stringify(previous.executorIds ?? []) !== JSON.stringify(next.executorIds ?? []) ||
    JSON.stringify(previous.requestedExecutorIds ?? []) !== JSON.stringify(next.requestedExecutorIds ?? [])
  );
}

/**
 * @param ideaId the idea to follow; without one the state is the error "No idea ID provided."
 * @param currentUser the signed-in profile or null; its id, guest and administrator flags matter here
 */
export function useIdeaData(ideaId: string | undefined, currentUser: RoleViewer): IdeaData {
  const [state, setState] = useState<IdeaData>(EMPTY);
  const viewerId = currentUser?.id ?? null;

  useEffect(() => {
    if (ideaId === undefined || ideaId === '') {
      setState({ ...EMPTY, isLoading: false, error: 'No idea ID provided.' });
      return undefined;
    }
    setState(EMPTY);
    let active = true;
    // The record whose people are in the state. Compared with that one, not with the last record
    // seen: a record that came while an older read was in flight drops that read, so it must read
    // the people itself.
    let peopleOf: Idea | null = null;
    // Each record gets a number so a slow read of people for an older record cannot win.
    let latest = 0;

    const stopIdea = onSnapshot(
      doc<Omit<Idea, 'id'>>(db, 'ideas', ideaId),
      (snapshot) => {
        const version = ++latest;
        if (!snapshot.exists()) {
          peopleOf = null;
          setState((current) => ({ ...current, idea: null, isLoading: false, error: 'Idea not found.' }));
          return;
        }
        const idea = { ...(snapshot.data() as Omit<Idea, 'id'>), id: snapshot.id } as Idea;
        const rereadPeople = peopleChanged(peopleOf, idea);
        void (async () => {
          let people: Partial<IdeaData> = {};
          let failed = false;
          if (rereadPeople) {
            try {
              const [owner, executors, requestedExecutors] = await Promise.all([
                getUser(idea.icUserId),
                getUsersByIds(idea.executorIds ?? []),
                getUsersByIds(idea.requestedExecutorIds ?? []),
              ]);
              // An administrator may have deleted the owner's account: the idea stays readable.
              const icUser = owner ?? (idea.icUserId ? formerMember(idea.icUserId) : null);
              people = { icUser, executors, requestedExecutors, teamMembers: buildTeamMembers(icUser, executors) };
            } catch (error) {
              reportError(error, { component: COMPONENT, function: 'fetchUsers', context: { ideaId } });
              failed = true;
            }
          }
          let proposals: Pick<IdeaData, 'incomingProposals' | 'outgoingProposals'> = { incomingProposals: [], outgoingProposals: [] };
          if (viewerId !== null && idea.icUserId === viewerId) {
            try {
              const [incomingProposals, outgoingProposals] = await Promise.all([
                findPendingProposalsForIdea(ideaId),
                findProposalsFromIdea(ideaId),
              ]);
              proposals = { incomingProposals, outgoingProposals };
            } catch (error) {
              reportError(error, { component: COMPONENT, function: 'fetchProposals', context: { ideaId } });
            }
          }
          if (!active || version !== latest) return;
          if (rereadPeople && !failed) peopleOf = idea;
          setState((current) => ({
            ...current,
            ...people,
            ...proposals,
            idea,
            isLoading: false,
            error: failed ? 'Failed to load team member details.' : null,
          }));
        })();
      },
      (error) => {
        reportError(error, { component: COMPONENT, function: 'onSnapshot(idea)', context: { ideaId, code: errorCode(error) } });
        if (active) setState((current) => ({ ...current, isLoading: false, error: 'Failed to load idea details.' }));
      },
    );

    return () => {
      active = false;
      stopIdea();
    };
  }, [ideaId, viewerId]);

  const readable = state.idea === null ? { tasks: false, resources: false } : readableTeamRecords(state.idea, currentUser);
  const followTasks = readable.tasks && state.idea?.id === ideaId;
  const followResources = readable.resources && state.idea?.id === ideaId;

  useEffect(() => {
    if (!followTasks || ideaId === undefined) return undefined;
    let active = true;
    const stopTasks = onSnapshot(
      query(collection<Omit<Task, 'id'>>(db, 'tasks'), where('ideaId', '==', ideaId)),
      (snapshot) => {
        if (active) setState((current) => ({ ...current, tasks: snapshot.docs.map((entry) => ({ ...entry.data(), id: entry.id }) as Task) }));
      },
      (error) => {
        if (!isAccessLost(error)) reportError(error, {
          component: COMPONENT,
          function: 'onSnapshot(tasks)',
          context: { ideaId, code: errorCode(error), message: error instanceof Error ? error.message : String(error) },
        });
        if (active) setState((current) => ({ ...current, tasks: [] }));
      },
    );
    return () => {
      active = false;
      stopTasks();
      setState((current) => ({ ...current, tasks: [] }));
    };
  }, [ideaId, followTasks]);

  useEffect(() => {
    if (!followResources || ideaId === undefined) return undefined;
    let active = true;
    const stopResources = onSnapshot(
      query(collection<Omit<Resource, 'id'>>(db, 'ideas', ideaId, 'resources'), orderBy('createdAt', 'desc')),
      (snapshot) => {
        if (active) {
          setState((current) => ({
            ...current,
            resources: snapshot.docs.map((entry) => ({ ...entry.data(), id: entry.id }) as Resource),
          }));
        }
      },
      (error) => {
        if (!isAccessLost(error)) {
          reportError(error, { component: COMPONENT, function: 'onSnapshot(resources)', context: { ideaId, code: errorCode(error) } });
        }
        if (active) setState((current) => ({ ...current, resources: [] }));
      },
    );
    return () => {
      active = false;
      stopResources();
      setState((current) => ({ ...current, resources: [] }));
    };
  }, [ideaId, followResources]);

  return state;
}
