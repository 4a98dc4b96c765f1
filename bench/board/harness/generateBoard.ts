// A board of a busy idea: top-level tasks spread over the columns, priorities, due dates (some
// past), help requests and milestones mixed in, and the subtasks shared out among the tasks.
import type { Task } from '../../../web/src/core/types/task';
import type { UserProfile } from '../../../web/src/core/types/user';
import type { TaskPriority, TaskStatus } from '../../../web/src/core/vocabulary.generated';

const NAMES = ['Ada Lovelace', 'Max Member', 'Grace Hopper', 'Alan Turing', 'Edsger Dijkstra', 'Barbara Liskov', 'Ken Thompson', 'Margaret Hamilton'];
const COLOURS = ['#0891b2', '#7c3aed', '#db2777', '#ea580c', '#16a34a', '#2563eb', '#ca8a04', '#475569'];
const STATUSES: TaskStatus[] = ['todo', 'todo', 'doing', 'done'];
const PRIORITIES: TaskPriority[] = ['Low', 'Medium', 'High'];
const VERBS = ['Draft', 'Review', 'Ship', 'Test', 'Design', 'Write', 'Measure', 'Plan'];
const THINGS = ['the landing page', 'the pricing table', 'the onboarding e-mail', 'the API limits', 'the pitch deck', 'the survey', 'the release notes', 'the budget'];

function avatar(name: string, colour: string): string {
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"><rect width="64" height="64" fill="${colour}"/><text x="32" y="41" font-size="28" text-anchor="middle" fill="#fff" font-family="sans-serif">${name[0]}</text></svg>`;
  return `data:image/svg+xml,${encodeURIComponent(svg)}`;
}

export function generateBoard(top: number, subtasks: number): { tasks: Task[]; members: UserProfile[] } {
  const members: UserProfile[] = NAMES.map((displayName, index) => ({
    id: `user-${index}`,
    displayName,
    email: `user${index}@example.org`,
    avatarUrl: avatar(displayName, COLOURS[index]),
  }));
  const tasks: Task[] = [];
  for (let i = 0; i < top; i += 1) {
    const day = 1 + (i % 28);
    tasks.push({
      id: `task-${String(i).padStart(4, '0')}`,
      ideaId: 'bench',
      description: `${VERBS[i % VERBS.length]} ${THINGS[(i * 7) % THINGS.length]} (${i + 1})`,
      status: STATUSES[i % STATUSES.length],
      priority: PRIORITIES[i % PRIORITIES.length],
      assigneeIds: i % 5 === 0 ? [] : [members[i % members.length].id, ...(i % 3 === 0 ? [members[(i + 3) % members.length].id] : [])],
      ...(i % 4 === 1 ? { dueDate: `2025-${String(1 + (i % 12)).padStart(2, '0')}-${String(day).padStart(2, '0')}` } : {}),
      ...(i % 9 === 0 ? { needsHelp: true } : {}),
      ...(i % 25 === 0 ? { isMilestone: true } : {}),
    });
  }
  for (let j = 0; j < subtasks; j += 1) {
    const parent = tasks[j % top];
    tasks.push({
      id: `sub-${String(j).padStart(5, '0')}`,
      ideaId: 'bench',
      parentId: parent.id,
      description: `Step ${Math.floor(j / top) + 1} of ${parent.description}`,
      status: j % 3 === 0 ? 'done' : 'todo',
      priority: 'Medium',
      assigneeIds: [],
      ...(j % 11 === 0 ? { needsHelp: true } : {}),
    });
  }
  return { tasks, members };
}
