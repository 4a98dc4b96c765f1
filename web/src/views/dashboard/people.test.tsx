import { render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import type { UserProfile } from '../../core/types/user';
import { PersonCard } from './PersonCard';
import { PersonRow } from './PersonRow';
import { canInvite, personCardRole, personRowRole } from './personLabels';
import { invitableIdeas } from './InviteToIdeaModal';
import { isWebAddress } from '../../core/utils/webAddress';
import type { Idea } from '../../core/types/idea';

const executor: UserProfile = { id: 'p1', displayName: 'Pat', email: 'p@x.io', role: 'executor', executorType: 'Specialist' };

describe('people labels', () => {
  it.each([
    [{ role: 'ic' as const }, 'Idea Creator', 'Idea Creator'],
    [{ role: 'executor' as const, executorType: 'Generalist' as const }, 'Generalist Executor', 'Generalist'],
    [{ role: 'executor' as const }, 'Executor', 'Executor'],
  ])('%o is a "%s" on cards and "%s" in rows', (person, card, row) => {
    expect(personCardRole(person)).toBe(card);
    expect(personRowRole(person)).toBe(row);
  });

  it('lets only an Idea Contributor invite, and only executors', () => {
    expect(canInvite({ role: 'ic' }, { role: 'executor' })).toBe(true);
    expect(canInvite({ role: 'ic' }, { role: 'ic' })).toBe(false);
    expect(canInvite({ role: 'executor' }, { role: 'executor' })).toBe(false);
    expect(canInvite(null, { role: 'executor' })).toBe(false);
  });

  it('offers only active ideas the person is not in yet', () => {
    const idea = (id: string, status: Idea['status'], executorIds: string[]) => ({ id, status, executorIds }) as Idea;
    const offered = invitableIdeas([idea('a', 'active', []), idea('b', 'draft', []), idea('c', 'active', ['p1']), idea('d', 'archived', [])], 'p1');
    expect(offered.map((entry) => entry.id)).toEqual(['a']);
  });

  it.each([
    ['https://pat.dev', true],
    ['http://pat.dev/work', true],
    ['javascript:alert(1)', false],
    ['data:text/html,hi', false],
    ['not a url', false],
  ])('opens %s from a profile: %s', (url, allowed) => {
    expect(isWebAddress(url)).toBe(allowed);
  });
});

describe('person views', () => {
  const draw = (node: ReactNode) => render(<MemoryRouter>{node}</MemoryRouter>);

  it('shows an executor card with its fallbacks', () => {
    draw(<PersonCard person={{ ...executor, portfolioUrl: 'javascript:alert(1)' }} />);
    expect(screen.getByText('Specialist Executor')).toBeTruthy();
    expect(screen.getByText('No domains specified.')).toBeTruthy();
    expect(screen.getAllByText('N/A')).toHaveLength(2);
    expect(screen.queryByTitle('View Portfolio')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Invite to Idea' })).toBeNull();
  });

  it('shows a row with level, username fallback and the invite button', () => {
    draw(<PersonRow person={{ ...executor, level: 4, domains: ['Tech'], portfolioUrl: 'https://pat.dev' }} onInvite={() => undefined} />);
    expect(screen.getByText('@N/A')).toBeTruthy();
    expect(screen.getByText('Level 4')).toBeTruthy();
    expect(screen.getByText('Tech')).toBeTruthy();
    expect(screen.getByTitle('View Portfolio').getAttribute('href')).toBe('https://pat.dev');
    expect(screen.getByRole('button', { name: 'Invite' })).toBeTruthy();
  });
});
