import { describe, expect, it } from 'vitest';
import { editsOf, withConfidentiality, workingCopyOf, type EditableIdea } from './editIdeaRules';

const base: EditableIdea = {
  title: 'Solar pump',
  overview: 'Pumps water',
  deliverables: 'A pump',
  skillsRequired: ['Tech'],
  buildingType: 'tech',
  joinability: 'open',
  isConfidential: false,
};

describe('confidentiality and joinability', () => {
  it.each([
    ['open, made confidential', { joinability: 'open', isConfidential: true }, 'invite-only'],
    ['knock, made confidential', { joinability: 'knock', isConfidential: true }, 'invite-only'],
    ['invite-only, confidentiality removed', { joinability: 'invite-only', isConfidential: false }, 'invite-only'],
    ['knock, not confidential', { joinability: 'knock', isConfidential: false }, 'knock'],
  ] as const)('%s → %s', (_, change, joinability) => {
    expect(withConfidentiality({ ...base, ...change }).joinability).toBe(joinability);
  });

  it('opening on a confidential idea starts invite-only', () => {
    expect(workingCopyOf({ ...base, isConfidential: true, joinability: 'open' }).joinability).toBe('invite-only');
  });

  it('copies the domain list, so editing it never changes the idea', () => {
    const copy = workingCopyOf(base);
    copy.skillsRequired?.push('Creative & Design');
    expect(base.skillsRequired).toEqual(['Tech']);
  });
});

describe('editsOf', () => {
  it.each([
    [undefined, null],
    ['', null],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
  ])('cover %o is sent as %o', (cover, sent) => {
    expect(editsOf({ ...base, coverImageUrl: cover }).coverImageUrl).toBe(sent);
  });

  it('keeps an emptied domain list empty', () => {
    expect(editsOf({ ...base, skillsRequired: [] }).skillsRequired).toEqual([]);
  });
});
