import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Domain } from '../../../core/vocabulary';
import { RegenerateReportModal } from './RegenerateReportModal';
import type { RegenerationRequest, RegenerationSource } from './regenerationDraft';

const idea: RegenerationSource & { id: string; attachments: { name: string }[] } = {
  id: 'i1',
  title: 'Solar Bikes',
  overview: 'Bikes that charge themselves.',
  progressStage: 'Initial Team Building',
  deliverables: 'Prototype',
  resourcesNeeded: 'Workshop',
  keyGoals: 'Ride 50 km',
  skillsRequired: [Domain.Tech],
  commitmentRequired: 'Flexible',
  deadline: '2027-01-01',
  contributorInvolvement: true,
  isConfidential: false,
  joinability: 'open',
  phoneNumber: '555',
  attachments: [{ name: 'plan.pdf' }],
};

function deferred() {
  let resolve: () => void = () => undefined;
  let reject: (error: Error) => void = () => undefined;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function open(onConfirm: (request: RegenerationRequest) => Promise<void>, onClose = vi.fn()) {
  return render(
    <RegenerateReportModal isOpen onClose={onClose} idea={idea} onConfirm={onConfirm} currentUserEmail="ada@x.io" />,
  );
}

const regenerate = () => screen.getByRole('button', { name: /Regenerat/ });

describe('RegenerateReportModal', () => {
  it('hands the edited working copy and the e-mail to onConfirm, without attachments, and leaves the idea alone', async () => {
    const pending = deferred();
    const onConfirm = vi.fn(() => pending.promise);
    open(onConfirm);
    fireEvent.change(screen.getByLabelText('💡 Idea Title'), { target: { value: 'Solar Scooters' } });
    fireEvent.click(screen.getByLabelText(Domain.Legal));
    fireEvent.click(screen.getByLabelText(Domain.Tech));
    fireEvent.click(regenerate());

    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onConfirm).toHaveBeenCalledWith({
      title: 'Solar Scooters',
      overview: 'Bikes that charge themselves.',
      progressStage: 'Initial Team Building',
      deliverables: 'Prototype',
      resourcesNeeded: 'Workshop',
      keyGoals: 'Ride 50 km',
      skillsRequired: [Domain.Legal],
      commitmentRequired: 'Flexible',
      deadline: '2027-01-01',
      contributorInvolvement: true,
      isConfidential: false,
      joinability: 'open',
      phoneNumber: '555',
      email: 'ada@x.io',
    });
    expect(idea.title).toBe('Solar Bikes');
    expect(idea.skillsRequired).toEqual([Domain.Tech]);

    // While the regeneration runs both buttons wait.
    expect(regenerate().textContent).toBe('Regenerating...');
    expect((regenerate() as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => pending.resolve());
    expect(regenerate().textContent).toBe('Regenerate with Edits');
  });

  it('becomes usable again when the regeneration fails', async () => {
    const pending = deferred();
    open(() => pending.promise);
    fireEvent.click(regenerate());
    await act(async () => pending.reject(new Error('AI down')));
    expect((regenerate() as HTMLButtonElement).disabled).toBe(false);
    expect((screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('starts from the idea again after a cancel and reopening', () => {
    const onClose = vi.fn();
    const { rerender } = open(vi.fn(() => Promise.resolve()), onClose);
    fireEvent.change(screen.getByLabelText('💡 Idea Title'), { target: { value: 'Draft' } });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).toHaveBeenCalled();
    const props = { onClose, onConfirm: vi.fn(() => Promise.resolve()), currentUserEmail: 'ada@x.io' };
    rerender(<RegenerateReportModal isOpen={false} idea={idea} {...props} />);
    rerender(<RegenerateReportModal isOpen idea={idea} {...props} />);
    expect((screen.getByLabelText('💡 Idea Title') as HTMLInputElement).value).toBe('Solar Bikes');
    // An equal record handed in again keeps the edits in progress.
    fireEvent.change(screen.getByLabelText('💡 Idea Title'), { target: { value: 'Draft' } });
    rerender(<RegenerateReportModal isOpen idea={{ ...idea }} {...props} />);
    expect((screen.getByLabelText('💡 Idea Title') as HTMLInputElement).value).toBe('Draft');
  });
});
