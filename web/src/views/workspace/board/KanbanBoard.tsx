/**
 * The idea's task board: top-level tasks in To Do, Doing and Done, narrowed by the filters, moved
 * by drag and drop (pointer or keyboard) and added to To Do in one line. It writes nothing itself:
 * moves, new cards and the chosen card leave through the callbacks of the hosting page.
 */
import {
  DndContext,
  DragOverlay,
  KeyboardSensor,
  PointerSensor,
  pointerWithin,
  rectIntersection,
  useSensor,
  useSensors,
  type Announcements,
  type CollisionDetection,
  type DragEndEvent,
  type DragStartEvent,
  type UniqueIdentifier,
} from '@dnd-kit/core';
import { useCallback, useMemo, useRef, useState } from 'react';
import type { ToastType } from '../../../core/toast/ToastContext';
import type { Idea } from '../../../core/types/idea';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import type { TaskStatus } from '../../../core/vocabulary.generated';
import { BoardColumn, COLUMN_TITLES } from './BoardColumn';
import { BoardFilters } from './BoardFilters';
import { DragEdgeScroll } from './DragEdgeScroll';
import {
  BOARD_STATUSES,
  INITIAL_FILTER,
  OPEN_IDEA_MOVE_REFUSAL,
  boardColumns,
  boardCounters,
  decideMove,
  isFilterActive,
  subtaskProgressByParent,
  type BoardFilter,
} from './boardRules';
import { FilterIcon } from './boardIcons';
import { columnKeyboardCoordinates } from './columnKeyboard';
import { QuickAddCard } from './QuickAddCard';
import { TaskCard, TaskCardBody } from './TaskCard';
import { useOptimisticMoves } from './useOptimisticMoves';

export interface KanbanBoardProps {
  /** Every task of the idea, subtasks included, as the live subscription delivers them. */
  tasks: Task[];
  teamMembers: UserProfile[];
  /** Its `joinability` decides who may move tasks forward. */
  idea: Pick<Idea, 'joinability'> | null;
  currentUserId: string | null | undefined;
  /** The viewer is the idea's Idea Contributor. */
  isIC: boolean;
  /** The viewer is in the idea's `editorIds`. */
  isEditor: boolean;
  addToast: (message: string, type: ToastType) => void;
  /**
   * Moves the task to the column. The card shows in its new column at once; answering `false`
   * (refused or failed) puts it back straight away, otherwise the live task list settles it.
   */
  onUpdateTaskStatus: (taskId: string, status: TaskStatus) => Promise<boolean | void> | boolean | void;
  /** Creates a task in To Do with the typed title. */
  onQuickAddTask: (title: string) => Promise<unknown> | void;
  /** Opens the task detail dialog for the card. */
  onSelectTask: (task: Task) => void;
}

const KEYBOARD_INSTRUCTIONS = {
  draggable:
    'Press Enter to open this task. Press Space to pick it up, the arrow keys to move it to another column, Space or Enter to drop it there, Escape to cancel.',
};

/** Clicks this soon after a drag ended belong to the drag. */
const CLICK_AFTER_DRAG_MS = 150;

// The pointer decides while it is over a column; the keyboard (no pointer) uses the card's rectangle.
const collisionDetection: CollisionDetection = (args) => {
  const hits = pointerWithin(args);
  return hits.length > 0 ? hits : rectIntersection(args);
};

export function KanbanBoard({
  tasks,
  teamMembers,
  idea,
  currentUserId,
  isIC,
  isEditor,
  addToast,
  onUpdateTaskStatus,
  onQuickAddTask,
  onSelectTask,
}: KanbanBoardProps) {
  const [filter, setFilter] = useState<BoardFilter>(INITIAL_FILTER);
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [activeId, setActiveId] = useState<UniqueIdentifier | null>(null);
  const { shownTasks, move } = useOptimisticMoves(tasks, onUpdateTaskStatus);

  const tasksById = useMemo(() => new Map(shownTasks.map((task) => [task.id, task])), [shownTasks]);
  const tasksRef = useRef(tasksById);
  tasksRef.current = tasksById;
  const columns = useMemo(() => boardColumns(shownTasks, filter), [shownTasks, filter]);
  const counters = useMemo(() => boardCounters(columns, currentUserId), [columns, currentUserId]);
  const progress = useMemo(() => subtaskProgressByParent(tasks), [tasks]);
  const membersById = useMemo(() => new Map(teamMembers.map((member) => [member.id, member])), [teamMembers]);
  // One clock for every card, renewed when the day changes, so cards stay memoised in between.
  const today = new Date().toDateString();
  const now = useMemo(() => new Date(), [today]);
  const selectRef = useRef(onSelectTask);
  selectRef.current = onSelectTask;
  // A card released where it was picked up still receives the click that ends the drag.
  const dragEndedAt = useRef(Number.NEGATIVE_INFINITY);
  const onSelect = useCallback((task: Task) => {
    if (performance.now() - dragEndedAt.current > CLICK_AFTER_DRAG_MS) selectRef.current(task);
  }, []);
  const [droppedId, setDroppedId] = useState<string | null>(null);

  const coordinateGetter = useMemo(() => columnKeyboardCoordinates((id) => tasksRef.current.get(String(id))?.status), []);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 6 } }),
    useSensor(KeyboardSensor, {
      coordinateGetter,
      keyboardCodes: { start: ['Space'], cancel: ['Escape'], end: ['Space', 'Enter'] },
    }),
  );

  const announcements = useMemo<Announcements>(() => {
    const title = (id: UniqueIdentifier) => tasksRef.current.get(String(id))?.description ?? 'Task';
    const column = (id: UniqueIdentifier | undefined) => COLUMN_TITLES[id as TaskStatus] ?? '';
    return {
      onDragStart: ({ active }) => `Picked up ${title(active.id)}. Use the arrow keys to choose a column, Space to drop, Escape to cancel.`,
      onDragOver: ({ active, over }) => (over ? `${title(active.id)} is over ${column(over.id)}.` : `${title(active.id)} is over no column.`),
      onDragEnd: ({ active, over }) => (over ? `${title(active.id)} dropped on ${column(over.id)}.` : `${title(active.id)} dropped.`),
      onDragCancel: ({ active }) => `Moving ${title(active.id)} was cancelled.`,
    };
  }, []);

  const onDragStart = useCallback((event: DragStartEvent) => setActiveId(event.active.id), []);
  const onDragCancel = useCallback(() => {
    dragEndedAt.current = performance.now();
    setActiveId(null);
  }, []);
  const onDragEnd = useCallback(
    ({ active, over }: DragEndEvent) => {
      dragEndedAt.current = performance.now();
      setActiveId(null);
      if (over === null) return;
      const target = over.id as TaskStatus;
      if (!BOARD_STATUSES.includes(target)) return;
      const task = tasksRef.current.get(String(active.id));
      const decision = decideMove(task, target, { viewerId: currentUserId, isIC, isEditor, joinability: idea?.joinability });
      if (decision === 'refused') addToast(OPEN_IDEA_MOVE_REFUSAL, 'error');
      if (decision !== 'move' || task === undefined) return;
      setDroppedId(task.id);
      move(task, target);
    },
    [addToast, currentUserId, idea?.joinability, isEditor, isIC, move],
  );

  const renderCard = useCallback(
    (task: Task) => (
      <TaskCard
        key={task.id}
        task={task}
        subtasksDone={progress.get(task.id)?.done ?? 0}
        subtasksTotal={progress.get(task.id)?.total ?? 0}
        membersById={membersById}
        now={now}
        onSelect={onSelect}
      />
    ),
    [progress, membersById, now, onSelect],
  );
  const onQuickAdd = useCallback((title: string) => void onQuickAddTask(title), [onQuickAddTask]);
  const panelShown = filtersOpen || isFilterActive(filter);
  const activeTask = activeId === null ? undefined : tasksById.get(String(activeId));

  return (
    <div className="rounded-2xl bg-white p-4 shadow-sm ring-1 ring-gray-200 sm:p-5 dark:bg-slate-800/60 dark:ring-slate-700">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0 flex-1">
          <h2 className="text-lg font-semibold text-gray-900 dark:text-white">Task board</h2>
          <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">
            Start with your tasks, claim an open one, or drag work across the board as progress happens.
          </p>
        </div>
        <div className="flex flex-wrap items-center gap-2">
          <span className="rounded-full bg-cyan-50 px-3 py-1 text-xs font-medium text-cyan-800 dark:bg-cyan-900/40 dark:text-cyan-200" data-testid="counter-mine">
            {counters.mine} mine
          </span>
          <span className="rounded-full bg-emerald-50 px-3 py-1 text-xs font-medium text-emerald-800 dark:bg-emerald-900/40 dark:text-emerald-200" data-testid="counter-ready">
            {counters.readyToClaim} ready to claim
          </span>
          <button
            type="button"
            onClick={() => setFiltersOpen(!panelShown)}
            aria-expanded={panelShown}
            className="flex items-center gap-1.5 rounded-lg border border-gray-300 px-3 py-1.5 text-sm font-medium text-gray-700 hover:bg-gray-100 dark:border-slate-600 dark:text-gray-200 dark:hover:bg-slate-700"
          >
            <FilterIcon className="h-4 w-4" />
            {panelShown ? 'Hide filters' : 'Refine view'}
          </button>
        </div>
      </div>
      {panelShown && <BoardFilters filter={filter} onChange={setFilter} teamMembers={teamMembers} currentUserId={currentUserId} />}

      <DndContext
        sensors={sensors}
        collisionDetection={collisionDetection}
        accessibility={{ announcements, screenReaderInstructions: KEYBOARD_INSTRUCTIONS }}
        onDragStart={onDragStart}
        onDragCancel={onDragCancel}
        onDragEnd={onDragEnd}
        autoScroll={false}
      >
        <DragEdgeScroll />
        <div className="mt-4 grid grid-cols-1 gap-3 md:grid-cols-3">
          {BOARD_STATUSES.map((status) => (
            <BoardColumn
              key={status}
              status={status}
              cards={columns[status]}
              renderCard={renderCard}
              pinnedId={droppedId}
              footer={status === 'todo' ? <QuickAddCard onAdd={onQuickAdd} /> : undefined}
            />
          ))}
        </div>
        <DragOverlay dropAnimation={null}>
          {activeTask !== undefined && (
            <div className="rotate-2 cursor-grabbing rounded-lg shadow-xl">
              <TaskCardBody
                task={activeTask}
                subtasksDone={progress.get(activeTask.id)?.done ?? 0}
                subtasksTotal={progress.get(activeTask.id)?.total ?? 0}
                membersById={membersById}
                now={now}
              />
            </div>
          )}
        </DragOverlay>
      </DndContext>
    </div>
  );
}
