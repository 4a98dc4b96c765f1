import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { DELETE_TASK_QUESTION, TaskDetailModal, type TaskDetailModalProps } from './TaskDetailModal';

const members: UserProfile[] = [
  { id: 'owner', displayName: 'Olga Owner', email: 'o@example.org' },
  { id: 'me', displayName: 'Max Member', email: 'm@example.org' },
];

const stored: Task = {
  id: 'abcdef123456',
  ideaId: 'idea1',
  description: 'Sketch the landing page',
  status: 'doing',
  priority: 'Low',
  assigneeIds: ['owner'],
  dueDate: '2025-03-05',
};

function renderDialog(props: Partial<TaskDetailModalProps> = {}) {
  const all: TaskDetailModalProps = {
    isOpen: true,
    onClose: vi.fn(),
    task: stored,
    subtasks: [],
    teamMembers: members,
    currentUserId: 'me',
    canEdit: true,
    isCurrentUserOnTeam: true,
    onUpdateTask: vi.fn(),
    onDeleteTask: vi.fn(),
    onTakeTask: vi.fn(),
    ...props,
  };
  const view = render(<TaskDetailModal {...all} />);
  return { props: all, rerenderWith: (next: Partial<TaskDetailModalProps>) => view.rerender(<TaskDetailModal {...all} {...next} />) };
}

const button = (name: string) => screen.queryByRole('button', { name });
const title = () => screen.getByLabelText('Title') as HTMLTextAreaElement;

function deferred() {
  let resolve: () => void = () => undefined;
  const promise = new Promise<void>((done) => (resolve = done));
  return { promise, resolve };
}

describe('task dialog for a team member who cannot edit', () => {
  it('is read-only with only "Close", and "Take Task" takes the task and closes at once', () => {
    const onTakeTask = vi.fn(() => new Promise<void>(() => undefined));
    const { props } = renderDialog({ canEdit: false, onTakeTask });
    expect(screen.getByText('Task ID: abcdef...')).toBeTruthy();
    expect(title().readOnly).toBe(true);
    expect((screen.getByLabelText('Olga Owner') as HTMLInputElement).disabled).toBe(true);
    expect(screen.queryByLabelText('Mark as Milestone')).toBeNull();
    expect(button('Delete')).toBeNull();
    expect(button('Save Changes')).toBeNull();
    expect(button('Close')).not.toBeNull();
    fireEvent.click(button('Take Task')!);
    expect(onTakeTask).toHaveBeenCalledWith('abcdef123456');
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it('offers no "Take Task" to someone off the team or already assigned', () => {
    renderDialog({ isCurrentUserOnTeam: false });
    expect(button('Take Task')).toBeNull();
    renderDialog({ task: { ...stored, id: 'other', assigneeIds: ['me'] } });
    expect(button('Take Task')).toBeNull();
  });
});

describe('task dialog for an editor', () => {
  it('saves the edited fields, keeps a cleared due date, and closes after the write', async () => {
    const write = deferred();
    const onUpdateTask = vi.fn(() => write.promise);
    const { props } = renderDialog({ onUpdateTask });
    fireEvent.change(title(), { target: { value: 'Sketch the pricing page' } });
    fireEvent.change(screen.getByLabelText('Priority'), { target: { value: 'High' } });
    fireEvent.change(screen.getByLabelText('Due Date'), { target: { value: '' } });
    fireEvent.click(screen.getByLabelText('Mark as Milestone'));
    // Ticking themself hides "Take Task".
    expect(button('Take Task')).not.toBeNull();
    fireEvent.click(screen.getByLabelText('Max Member'));
    expect(button('Take Task')).toBeNull();

    fireEvent.click(button('Save Changes')!);
    expect(onUpdateTask).toHaveBeenCalledWith('abcdef123456', {
      description: 'Sketch the pricing page',
      priority: 'High',
      isMilestone: true,
      assigneeIds: ['owner', 'me'],
    });
    expect((button('Saving...') as HTMLButtonElement).disabled).toBe(true);
    expect((button('Cancel') as HTMLButtonElement).disabled).toBe(true);
    expect(props.onClose).not.toHaveBeenCalled();
    await act(async () => write.resolve());
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it('deletes only after confirmation and closes once the delete is done', async () => {
    const removal = deferred();
    const onDeleteTask = vi.fn(() => removal.promise);
    const { props } = renderDialog({ onDeleteTask });
    fireEvent.click(button('Delete')!);
    expect(screen.getByText(DELETE_TASK_QUESTION)).toBeTruthy();
    expect(onDeleteTask).not.toHaveBeenCalled();
    // The confirmation's own Delete button is the last one.
    const deletes = screen.getAllByRole('button', { name: 'Delete' });
    fireEvent.click(deletes[deletes.length - 1]);
    expect(onDeleteTask).toHaveBeenCalledWith('abcdef123456');
    expect((button('Deleting...') as HTMLButtonElement).disabled).toBe(true);
    await act(async () => removal.resolve());
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it('Escape in the confirmation only closes the confirmation', () => {
    const { props } = renderDialog();
    fireEvent.click(button('Delete')!);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByText(DELETE_TASK_QUESTION)).toBeNull();
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it('keeps edits when the same task arrives again, takes a new copy for another task, and keeps subtasks live', () => {
    const { rerenderWith } = renderDialog();
    fireEvent.change(title(), { target: { value: 'My edit' } });
    rerenderWith({ task: { ...stored, description: 'Changed by someone else' } });
    expect(title().value).toBe('My edit');

    const subtasks: Task[] = [
      { ...stored, id: 's1', parentId: stored.id, description: 'Pick colours', status: 'done' },
      { ...stored, id: 's2', parentId: stored.id, description: 'Write copy', status: 'todo' },
    ];
    rerenderWith({ task: { ...stored, id: 'next-task', description: 'Another task' }, subtasks });
    expect(title().value).toBe('Another task');
    expect(screen.getByText('Pick colours').className).toContain('line-through');
    expect((screen.getByLabelText('Pick colours') as HTMLInputElement).checked).toBe(true);
    expect((screen.getByLabelText('Write copy') as HTMLInputElement).checked).toBe(false);
  });

  it('shows the empty texts', () => {
    renderDialog({ teamMembers: [] });
    expect(screen.getByText('No subtasks for this card.')).toBeTruthy();
    expect(screen.getByText('No team members yet.')).toBeTruthy();
  });
});
