import { act, fireEvent, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { AvatarGuide } from './AvatarGuide';
import { FALLBACK_GUIDE, GUIDES, guideFor } from './guideTexts';

type Step = { room?: string; idea?: string; user?: string | null; press?: 'Got it' | 'Dismiss guide' | 'Show Room Guide' };
type Shown = 'first-visit' | 'corner' | 'help-button' | 'nothing';

/** What is on screen: the guide in the centre with its note, in the corner, only the help button, or nothing. */
function shown(): Shown {
  if (screen.queryByRole('dialog') !== null) return screen.queryByText('First Time Here') === null ? 'corner' : 'first-visit';
  return screen.queryByRole('button', { name: 'Show Room Guide' }) === null ? 'nothing' : 'help-button';
}

/** Each step is a separate visit (a fresh mount) unless it only presses a button. */
function visit(steps: Step[]): Shown[] {
  const seen: Shown[] = [];
  let view: ReturnType<typeof render> | null = null;
  for (const step of steps) {
    if (step.press !== undefined) {
      act(() => fireEvent.click(screen.getByRole('button', { name: step.press })));
    } else {
      view?.unmount();
      view = render(
        <StrictMode>
          <AvatarGuide roomType={step.room ?? 'team-workshop'} ideaId={step.idea ?? 'i1'} userId={step.user === undefined ? 'u1' : step.user} />
        </StrictMode>,
      );
    }
    seen.push(shown());
  }
  view?.unmount();
  return seen;
}

describe('AvatarGuide visits', () => {
  beforeEach(() => localStorage.clear());

  it.each<[string, Step[], Shown[]]>([
    ['a first visit greets in the centre', [{}], ['first-visit']],
    ['a second visit without dismissing shows nothing', [{}, {}], ['first-visit', 'nothing']],
    ['after "Got it" later visits show only the help button', [{}, { press: 'Got it' }, {}, {}], ['first-visit', 'help-button', 'help-button', 'help-button']],
    ['the close cross dismisses as "Got it" does', [{}, { press: 'Dismiss guide' }, {}], ['first-visit', 'help-button', 'help-button']],
    ['the help button shows the guide in the corner; closing dismisses again', [{}, { press: 'Got it' }, { press: 'Show Room Guide' }, { press: 'Got it' }, {}], ['first-visit', 'help-button', 'corner', 'help-button', 'help-button']],
    ['another idea greets again', [{}, { press: 'Got it' }, { idea: 'i2' }], ['first-visit', 'help-button', 'first-visit']],
    ['another room of the same idea greets again', [{}, {}, { room: 'research-lab' }], ['first-visit', 'nothing', 'first-visit']],
    ['another user on this machine is greeted', [{}, { user: 'u2' }], ['first-visit', 'first-visit']],
    ['no user: nothing, and nothing is recorded', [{ user: null }, {}], ['nothing', 'first-visit']],
  ])('%s', (_, steps, expected) => {
    expect(visit(steps)).toEqual(expected);
  });

  it('stores the flags under the room, idea and user', () => {
    visit([{ room: 'vision-studio', idea: 'i9', user: 'u7' }, { press: 'Got it' }]);
    expect(localStorage.getItem('guide-visited-vision-studio-i9-u7')).toBe('true');
    expect(localStorage.getItem('guide-dismissed-vision-studio-i9-u7')).toBe('true');
  });
});

describe('guide texts', () => {
  it.each([
    ['vision-studio', 'Vision Guide', 'V', 'Welcome to the Vision Studio.'],
    ['research-lab', 'Research Guide', 'R', 'Welcome to the Research Lab.'],
    ['team-workshop', 'Workshop Guide', 'W', 'Welcome to the Team Workshop.'],
    ['public-square', 'Square Guide', 'P', 'Welcome to the Public Square.'],
    ['monetization-hub', 'Finance Guide', 'M', 'Welcome to the Monetization Hub.'],
    ['calm-room', 'Guide', 'I', 'Welcome.'],
    ['toString', 'Guide', 'I', 'Welcome.'],
  ])('%s is greeted by %s', (room, name, emoji, greeting) => {
    expect(guideFor(room)).toMatchObject({ name, emoji, greeting });
  });

  it('gives every room three first steps and the fallback one', () => {
    for (const guide of Object.values(GUIDES)) expect(guide.firstSteps).toHaveLength(3);
    expect(FALLBACK_GUIDE.firstSteps).toEqual(['Look for the section that answers your immediate question first.']);
  });

  it('numbers the steps from 1 in the card', () => {
    render(<AvatarGuide roomType="research-lab" ideaId="i1" userId="u1" />);
    const steps = screen.getAllByRole('listitem').map((item) => item.textContent);
    expect(steps[0]).toBe('1Start with Analysis. That tells you what the AI thinks is strong, weak, risky, or unclear.');
    expect(steps[2]).toMatch(/^3Use Resource Library last/);
  });
});
