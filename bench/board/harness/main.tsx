// The task board alone on a page, fed a generated board the way the workshop feeds it: a live
// task list held in state, a move that answers after a short server round trip and then
// delivers the changed task, and a dialog opened by a click. `window.boardBench` drives it.
import { useCallback, useState } from 'react';
import { createRoot } from 'react-dom/client';
import './harness.css';
import type { Task } from '../../../web/src/core/types/task';
import type { UserProfile } from '../../../web/src/core/types/user';
import type { TaskStatus } from '../../../web/src/core/vocabulary.generated';
import { KanbanBoard } from '../../../web/src/views/workspace/board/KanbanBoard';
import { TaskDetailModal } from '../../../web/src/views/workspace/board/TaskDetailModal';
import { generateBoard } from './generateBoard';

const params = new URLSearchParams(location.search);
const TOP = Number(params.get('tasks') ?? 500);
const SUBTASKS = Number(params.get('subtasks') ?? 2000);
/** A server round trip as the board sees it: the answer, then the live delivery. */
const ROUND_TRIP_MS = 30;

if (params.get('theme') === 'dark') document.documentElement.classList.add('dark');

const { tasks: initialTasks, members } = generateBoard(TOP, SUBTASKS);

declare global {
  interface Window {
    boardBench: { mount: () => void; toasts: string[] };
  }
}

function Harness({ team }: { team: UserProfile[] }) {
  const [tasks, setTasks] = useState<Task[]>(initialTasks);
  const [chosen, setChosen] = useState<Task | null>(null);
  const onUpdateTaskStatus = useCallback(async (taskId: string, status: TaskStatus) => {
    await new Promise((resolve) => setTimeout(resolve, ROUND_TRIP_MS));
    setTasks((current) => current.map((task) => (task.id === taskId ? { ...task, status } : task)));
    return true;
  }, []);
  const onQuickAddTask = useCallback((title: string) => {
    setTasks((current) => [...current, { id: `new-${current.length}`, ideaId: 'bench', description: title, status: 'todo', priority: 'Medium', assigneeIds: [] }]);
  }, []);
  return (
    <>
      <KanbanBoard
        tasks={tasks}
        teamMembers={team}
        idea={{ joinability: 'knock' }}
        currentUserId={team[1].id}
        isIC={false}
        isEditor={false}
        addToast={(message) => window.boardBench.toasts.push(message)}
        onUpdateTaskStatus={onUpdateTaskStatus}
        onQuickAddTask={onQuickAddTask}
        onSelectTask={setChosen}
      />
      <TaskDetailModal
        isOpen={chosen !== null}
        onClose={() => setChosen(null)}
        task={chosen}
        subtasks={chosen === null ? [] : tasks.filter((task) => task.parentId === chosen.id)}
        teamMembers={team}
        currentUserId={team[1].id}
        canEdit={params.get('editor') !== 'no'}
        isCurrentUserOnTeam
        onUpdateTask={async () => undefined}
        onDeleteTask={async () => undefined}
        onTakeTask={async () => undefined}
      />
    </>
  );
}

// The page is up before the board opens, as the workshop is before its Tasks tab shows.
const root = createRoot(document.getElementById('root')!);
root.render(<p className="text-sm text-gray-500">Loading Workshop...</p>);
window.boardBench = {
  toasts: [],
  mount: () => root.render(<Harness team={members} />),
};
if (params.get('mount') !== 'manual') window.boardBench.mount();
