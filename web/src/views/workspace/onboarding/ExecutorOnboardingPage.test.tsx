import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuth } from '../../../core/auth/AuthContext';
import { reportError } from '../../../core/errorReporting';
import type { UserProfile } from '../../../core/types/user';
import { Domain } from '../../../core/vocabulary';
import { fakeAuth, renderAt } from '../../auth/testing';
import ExecutorOnboardingPage from './ExecutorOnboardingPage';

vi.mock('../../../core/auth/AuthContext', () => ({ useAuth: vi.fn() }));
vi.mock('../../../core/errorReporting', () => ({ reportError: vi.fn() }));

const me: UserProfile = { id: 'me', displayName: 'Ada', email: 'ada@x.io', role: 'executor' };

function open(user: UserProfile | null, updateCurrentUser = vi.fn(() => Promise.resolve())) {
  vi.mocked(useAuth).mockReturnValue(fakeAuth({ currentUser: user, updateCurrentUser }));
  renderAt(<ExecutorOnboardingPage />, '/executor-onboarding');
  return updateCurrentUser;
}

const heading = () => screen.getByRole('heading', { level: 2 }).textContent;
const where = () => screen.getByTestId('where').textContent;
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const slider = () => screen.getByRole('slider') as HTMLInputElement;
const alertText = () => screen.queryByRole('alert')?.textContent ?? null;

/** Presses the main button and lets the fade pass. */
function next() {
  fireEvent.click(button('Next →'));
  act(() => vi.advanceTimersByTime(300));
}

function fillToStepThree() {
  fireEvent.click(screen.getByRole('button', { name: /^Specialist/ }));
  next();
  fireEvent.click(screen.getByLabelText(Domain.Music));
  fireEvent.click(screen.getByLabelText(Domain.Tech));
  next();
}

describe('ExecutorOnboardingPage', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('fades between steps in 300 ms and marks passed steps', () => {
    open(me);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Executor Profile Setup');
    expect(heading()).toBe('Executor Type');
    expect(button('← Back').disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: /^Generalist/ }));
    fireEvent.click(button('Next →'));
    expect(screen.getByTestId('wizard-step').className).toContain('opacity-0');
    act(() => vi.advanceTimersByTime(299));
    expect(heading()).toBe('Executor Type');
    act(() => vi.advanceTimersByTime(1));
    expect(heading()).toBe('Domains of Expertise');
    expect(screen.getByTestId('wizard-step').className).toContain('opacity-100');
    const current = screen.getByRole('listitem', { current: 'step' });
    expect(current.textContent).toBe('2Your Domains');
    expect(screen.getAllByRole('listitem')[0].textContent).toBe('✓Executor Type');

    fireEvent.click(button('← Back'));
    act(() => vi.advanceTimersByTime(300));
    expect(heading()).toBe('Executor Type');
  });

  it.each([
    [1, 'Please select your executor type.', 'Executor Type'],
    [2, 'Please select at least one domain of expertise.', 'Domains of Expertise'],
  ])('pressing Next on an incomplete step %i shows its message and stays', (step, message, title) => {
    open(me);
    if (step === 2) {
      fireEvent.click(screen.getByRole('button', { name: /^Specialist/ }));
      next();
    }
    next();
    expect(alertText()).toBe(message);
    expect(heading()).toBe(title);
    // Fixing the step clears the message on the next press.
    if (step === 2) fireEvent.click(screen.getByLabelText(Domain.Legal));
    else fireEvent.click(screen.getByRole('button', { name: /^Specialist/ }));
    next();
    expect(alertText()).toBeNull();
    expect(heading()).not.toBe(title);
  });

  it.each([
    ['a stored availability of 0 opens at 0', { availability: 0 }, '0'],
    ['a profile without availability opens at 10', {}, '10'],
  ])('%s', (_case, fields, value) => {
    open({ ...me, executorType: 'Specialist', domains: [Domain.Tech], ...fields });
    next();
    next();
    expect(heading()).toBe('Your Commitment');
    expect(slider().value).toBe(value);
    expect(screen.getByText(`Weekly Availability (${value} hrs/week)`)).toBeTruthy();
  });

  it('a failed save reports, shows the message and keeps step 3 with its values and both buttons usable', async () => {
    let fail: (error: Error) => void = () => undefined;
    const update = vi.fn(() => new Promise<void>((_resolve, reject) => (fail = reject)));
    open(me, update);
    fillToStepThree();
    fireEvent.click(button('Finish Setup'));
    expect(alertText()).toBe('Please select your preferred commitment level.');
    expect(update).not.toHaveBeenCalled();

    fireEvent.change(slider(), { target: { value: '35' } });
    fireEvent.change(screen.getByLabelText('Preferred Commitment Level'), { target: { value: 'Long-term' } });
    fireEvent.change(screen.getByLabelText(/Portfolio \/ Website \(Optional\)/), { target: { value: 'https://ada.example' } });
    fireEvent.click(button('Finish Setup'));
    expect(alertText()).toBeNull();
    expect(button('Saving...').disabled).toBe(true);
    expect(button('← Back').disabled).toBe(true);

    const error = new Error('offline');
    await act(async () => fail(error));
    expect(reportError).toHaveBeenCalledWith(error, { component: 'ExecutorOnboardingPage', function: 'handleSubmit' });
    expect(alertText()).toBe('Failed to save your profile. Please try again.');
    expect(heading()).toBe('Your Commitment');
    expect(button('Finish Setup').disabled).toBe(false);
    expect(button('← Back').disabled).toBe(false);
    expect(slider().value).toBe('35');
    expect((screen.getByLabelText('Preferred Commitment Level') as HTMLSelectElement).value).toBe('Long-term');
    expect((screen.getByLabelText(/Portfolio \/ Website \(Optional\)/) as HTMLInputElement).value).toBe('https://ada.example');
    expect(where()).toBe('/executor-onboarding');
  });

  it('finishing saves the five fields with the onboarding flag and goes home', async () => {
    const update = open(me);
    fillToStepThree();
    fireEvent.change(screen.getByLabelText('Preferred Commitment Level'), { target: { value: 'Flexible' } });
    await act(async () => fireEvent.click(button('Finish Setup')));
    expect(update).toHaveBeenCalledWith({
      executorType: 'Specialist',
      domains: [Domain.Music, Domain.Tech],
      commitment: 'Flexible',
      availability: 10,
      portfolioUrl: '',
      hasCompletedExecutorOnboarding: true,
    });
    expect(where()).toBe('/');
  });

  it('keeps edits in progress when an unrelated profile field changes', () => {
    open(me);
    // The next render (the click's) sees a new profile record with the same executor fields.
    vi.mocked(useAuth).mockReturnValue(fakeAuth({ currentUser: { ...me, lastActiveAt: '2026-12-15T10:00:00Z' } }));
    fireEvent.click(screen.getByRole('button', { name: /^Generalist/ }));
    next();
    expect(heading()).toBe('Domains of Expertise');
  });
});
