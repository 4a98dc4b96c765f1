import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { KanbanBoard, type KanbanBoardProps } from './KanbanBoard';
import { MOVE_CONFIRM_GRACE_MS } from './useOptimisticMoves';
import { CARD_PAGE } from './useRevealedCards';

const members: UserProfile[] = [
  { id: 'owner', displayName: 'Olga Owner', email: 'o@example.org' },
  { id: 'me', displayName: 'Max Member', email: 'm@example.org' },
];

function task(id: string, fields: Partial<Task> = {}): Task {
  return { id, ideaId: 'idea1', description: `Task ${id}`, status: 'todo', priority: 'Medium', assigneeIds: [], ...fields };
}

// jsdom lays nothing out; give the three columns side-by-side boxes and every other element a
// card's box in its column, so the keyboard sensor can find the column it moves a card to. The
// dragged copy, drawn outside the columns, starts where the focused card is, as in a browser.
const COLUMN_LEFT: Record<string, number> = { todo: 0, doing: 300, done: 600 };
function layOut(this: Element): DOMRect {
  const inColumn = (element: Element | null) => element?.closest<HTMLElement>('[data-testid^="column-"]') ?? null;
  const column = inColumn(this) ?? inColumn(document.activeElement);
  const left = COLUMN_LEFT[column?.dataset.testid?.slice('column-'.length) ?? 'todo'];
  return column === this ? new DOMRect(left, 0, 280, 600) : new DOMRect(left + 10, 50, 260, 60);
}

beforeEach(() => {
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(layOut);
});
afterEach(() => vi.useRealTimers());

function renderBoard(props: Partial<KanbanBoardProps> = {}) {
  const all: KanbanBoardProps = {
    tasks: [task('t1'), task('t2', { status: 'doing', assigneeIds: ['me'] })],
    teamMembers: members,
    idea: { joinability: 'open' },
    currentUserId: 'me',
    isIC: false,
    isEditor: false,
    addToast: vi.fn(),
    onUpdateTaskStatus: vi.fn(),
    onQuickAddTask: vi.fn(),
    onSelectTask: vi.fn(),
    ...props,
  };
  const view = render(<KanbanBoard {...all} />);
  return { ...view, props: all, rerenderWith: (next: Partial<KanbanBoardProps>) => view.rerender(<KanbanBoard {...all} {...next} />) };
}

const column = (status: string) => screen.getByTestId(`column-${status}`);
const cardIn = (status: string, title: string) => within(column(status)).queryByText(title);

/** Presses a key, then lets the sensor's deferred listeners and measurements run. */
async function press(target: Element | Document, code: string) {
  await act(async () => {
    fireEvent.keyDown(target, { key: code === 'Space' ? ' ' : code, code });
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

/** Picks the card up with Space, moves it one column per arrow and drops it with Space. */
async function keyboardMove(title: string, arrows: string[]) {
  const card = screen.getByText(title).closest<HTMLElement>('[data-testid="task-card"]')!;
  card.focus();
  await press(card, 'Space');
  for (const code of arrows) await press(document, code);
  await press(document, 'Space');
}

describe('moving cards', () => {
  it('refuses an unassigned executor on an open idea: toast, no call, the card stays', async () => {
    const { props } = renderBoard();
    await keyboardMove('Task t1', ['ArrowRight']);
    expect(props.addToast).toHaveBeenCalledWith('Only assigned members can move this task to Doing or Done.', 'error');
    expect(props.onUpdateTaskStatus).not.toHaveBeenCalled();
    expect(cardIn('todo', 'Task t1')).not.toBeNull();
  });

  it('lets the same executor move a task back to To Do', async () => {
    const onUpdateTaskStatus = vi.fn();
    renderBoard({ tasks: [task('t3', { status: 'doing' })], onUpdateTaskStatus });
    await keyboardMove('Task t3', ['ArrowLeft']);
    expect(onUpdateTaskStatus).toHaveBeenCalledWith('t3', 'todo');
  });

  it('calls nothing for a drop on the card\'s own column', async () => {
    const { props } = renderBoard({ isIC: true });
    await keyboardMove('Task t1', ['ArrowRight', 'ArrowLeft']);
    expect(props.onUpdateTaskStatus).not.toHaveBeenCalled();
    expect(props.addToast).not.toHaveBeenCalled();
  });

  it('shows the move at once and puts the card back when the move answers false', async () => {
    let answer: (accepted: boolean) => void = () => undefined;
    const onUpdateTaskStatus = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
    renderBoard({ isIC: true, onUpdateTaskStatus });
    await keyboardMove('Task t1', ['ArrowRight', 'ArrowRight']);
    expect(onUpdateTaskStatus).toHaveBeenCalledWith('t1', 'done');
    expect(cardIn('done', 'Task t1')).not.toBeNull();
    await act(async () => answer(false));
    expect(cardIn('todo', 'Task t1')).not.toBeNull();
    expect(cardIn('done', 'Task t1')).toBeNull();
  });

  it('keeps the moved card until the live list delivers, then follows the list', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const onUpdateTaskStatus = vi.fn(async () => undefined);
    const tasks = [task('t1', { assigneeIds: ['me'] })];
    const { rerenderWith } = renderBoard({ tasks, onUpdateTaskStatus });
    await keyboardMove('Task t1', ['ArrowRight']);
    // Another field of the task changes first: the card stays where it was dropped.
    rerenderWith({ tasks: [{ ...tasks[0], needsHelp: true }], onUpdateTaskStatus });
    expect(cardIn('doing', 'Task t1')).not.toBeNull();
    // Someone else moved it on meanwhile: the live list wins.
    rerenderWith({ tasks: [{ ...tasks[0], status: 'done' }], onUpdateTaskStatus });
    expect(cardIn('done', 'Task t1')).not.toBeNull();
  });

  it('keeps a card moved twice before the live list caught up in its last column', async () => {
    const onUpdateTaskStatus = vi.fn(() => new Promise<boolean>(() => undefined));
    const tasks = [task('t1')];
    const { rerenderWith } = renderBoard({ tasks, isIC: true, onUpdateTaskStatus });
    await keyboardMove('Task t1', ['ArrowRight']);
    await keyboardMove('Task t1', ['ArrowRight']);
    expect(onUpdateTaskStatus).toHaveBeenLastCalledWith('t1', 'done');
    expect(cardIn('done', 'Task t1')).not.toBeNull();
    // The first move arrives: the card does not step back to Doing on its way.
    rerenderWith({ tasks: [{ ...tasks[0], status: 'doing' }], isIC: true, onUpdateTaskStatus });
    expect(cardIn('done', 'Task t1')).not.toBeNull();
    rerenderWith({ tasks: [{ ...tasks[0], status: 'done' }], isIC: true, onUpdateTaskStatus });
    expect(cardIn('done', 'Task t1')).not.toBeNull();
  });

  it('gives a move that never shows up in the live list back to the list after a grace period', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    renderBoard({ isIC: true, onUpdateTaskStatus: vi.fn(async () => undefined) });
    await keyboardMove('Task t1', ['ArrowRight']);
    expect(cardIn('doing', 'Task t1')).not.toBeNull();
    await act(async () => {
      vi.advanceTimersByTime(MOVE_CONFIRM_GRACE_MS + 10);
    });
    expect(cardIn('todo', 'Task t1')).not.toBeNull();
  });
});

describe('board view', () => {
  it('draws top-level cards only, with the counters and the empty-column line', () => {
    renderBoard({
      tasks: [task('t1'), task('sub', { parentId: 't1', status: 'done' }), task('t2', { status: 'doing', assigneeIds: ['me'] })],
    });
    expect(screen.queryByText('Task sub')).toBeNull();
    expect(screen.getByTitle('1 of 1 subtasks complete')).toBeTruthy();
    expect(screen.getByTestId('counter-mine').textContent).toBe('1 mine');
    expect(screen.getByTestId('counter-ready').textContent).toBe('1 ready to claim');
    expect(within(column('done')).getByText('No tasks here.')).toBeTruthy();
  });

  it('keeps the filter panel open while a filter is set and resets it', () => {
    renderBoard();
    fireEvent.click(screen.getByRole('button', { name: 'Refine view' }));
    fireEvent.change(screen.getByLabelText('Assignee'), { target: { value: 'me' } });
    expect(cardIn('todo', 'Task t1')).toBeNull();
    // The toggle cannot hide a panel whose filter is active.
    fireEvent.click(screen.getByRole('button', { name: 'Hide filters' }));
    expect(screen.getByTestId('board-filters')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Reset' }));
    expect(cardIn('todo', 'Task t1')).not.toBeNull();
    expect(screen.queryByRole('button', { name: 'Reset' })).toBeNull();
  });

  it('opens a card by click and by Enter', () => {
    const { props } = renderBoard();
    fireEvent.click(screen.getByText('Task t1'));
    fireEvent.keyDown(screen.getByText('Task t2').closest('[data-testid="task-card"]')!, { key: 'Enter', code: 'Enter' });
    expect(props.onSelectTask).toHaveBeenNthCalledWith(1, expect.objectContaining({ id: 't1' }));
    expect(props.onSelectTask).toHaveBeenNthCalledWith(2, expect.objectContaining({ id: 't2' }));
  });

  it('quick add ignores blank text and adds the trimmed title', () => {
    const { props } = renderBoard();
    fireEvent.click(screen.getByRole('button', { name: '+ Add a card' }));
    const editor = screen.getByPlaceholderText('Enter a title for this card...');
    expect(document.activeElement).toBe(editor);
    fireEvent.change(editor, { target: { value: '   ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add card' }));
    expect(props.onQuickAddTask).not.toHaveBeenCalled();
    expect(screen.getByPlaceholderText('Enter a title for this card...')).toBeTruthy();
    fireEvent.change(editor, { target: { value: '  Draft the pitch  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add card' }));
    expect(props.onQuickAddTask).toHaveBeenCalledWith('Draft the pitch');
    expect(screen.getByRole('button', { name: '+ Add a card' })).toBeTruthy();
  });
});

describe('long columns', () => {
  // Stands in for the browser's observer: the test says when a column's end comes into view.
  class FakeObserver {
    static all: FakeObserver[] = [];
    constructor(private readonly callback: IntersectionObserverCallback) {
      FakeObserver.all.push(this);
    }
    observe() {}
    disconnect() {
      FakeObserver.all = FakeObserver.all.filter((observer) => observer !== this);
    }
    reach() {
      this.callback([{ isIntersecting: true } as IntersectionObserverEntry], this as unknown as IntersectionObserver);
    }
  }

  beforeEach(() => {
    FakeObserver.all = [];
    vi.stubGlobal('IntersectionObserver', FakeObserver);
  });

  it('draws a page of cards at a time as the end scrolls near, and always the card just dropped', async () => {
    const last = CARD_PAGE * 3 - 1;
    const many = Array.from({ length: last + 1 }, (_, index) => task(`t${index}`, { status: index === last ? 'todo' : 'doing' }));
    renderBoard({ tasks: many, isIC: true });
    const drawnIn = (status: string) => within(column(status)).queryAllByTestId('task-card').length;
    const reachEnds = () => act(async () => FakeObserver.all.forEach((observer) => observer.reach()));
    expect(within(column('doing')).getByText(String(last))).toBeTruthy(); // the count covers every card
    // The columns open empty and draw their first page once laid out.
    expect(drawnIn('doing')).toBe(0);
    await reachEnds();
    expect(drawnIn('doing')).toBe(CARD_PAGE);
    await reachEnds();
    expect(drawnIn('doing')).toBe(CARD_PAGE * 2);
    // The last task lands after every card drawn in Doing so far; it shows at once all the same.
    await keyboardMove(`Task t${last}`, ['ArrowRight']);
    expect(cardIn('doing', `Task t${last}`)).not.toBeNull();
    expect(drawnIn('doing')).toBe(CARD_PAGE * 2 + 1);
  });
});
