import { describe, expect, it } from 'vitest';
import { Timestamp } from '../../core/store/Timestamp';
import type { ResearchLabVisibility } from '../../core/types/idea';
import {
  creationMillis,
  effectiveTab,
  featurePriorityTone,
  labAccess,
  mayEnterLab,
  presentTabs,
  reportOf,
  riskTone,
  roadmapColour,
  shortIdeaId,
  showsWorkshopCard,
  skillLevelTone,
  skillPriorityTone,
  stepNumber,
  workshopDismissKey,
  type LabIdea,
  type LabViewer,
} from './labRules';

const flags = (analysis: boolean, executionPreparation: boolean, resourceLibrary: boolean): ResearchLabVisibility => ({
  isPublic: true,
  analysis,
  executionPreparation,
  resourceLibrary,
});

const idea = (visibility?: ResearchLabVisibility): LabIdea => ({
  icUserId: 'ic',
  executorIds: ['exec', 'ed'],
  editorIds: ['ed'],
  researchLabVisibility: visibility,
});

const viewers: Record<string, LabViewer> = {
  ic: { id: 'ic' },
  executor: { id: 'exec' },
  editor: { id: 'ed' },
  admin: { id: 'adm', isAdmin: true },
  outsider: { id: 'out' },
  guest: { id: 'anon', isAnonymous: true },
};

describe('who enters the lab and which tabs they get', () => {
  it.each([
    // viewer, switches, enters, tabs
    ['ic', flags(false, false, false), true, ['analysis', 'execution-preparation', 'resource-library']],
    ['executor', flags(false, false, false), true, ['analysis', 'execution-preparation', 'resource-library']],
    ['outsider', flags(true, true, true), true, ['analysis', 'execution-preparation', 'resource-library']],
    ['outsider', flags(false, false, true), true, ['resource-library']],
    ['outsider', flags(false, true, false), true, ['execution-preparation']],
    ['outsider', flags(false, false, false), false, []],
    ['outsider', undefined, false, ['analysis', 'execution-preparation', 'resource-library']],
    ['guest', flags(true, true, true), false, []],
    // An administrator off the team is an outsider to the lab: the switches decide.
    ['admin', flags(true, false, false), true, ['analysis']],
    ['admin', flags(false, false, false), false, []],
  ] as const)('%s with %o: enters %s, tabs %o', (who, visibility, enters, tabs) => {
    const subject = idea(visibility);
    expect(mayEnterLab(subject, viewers[who])).toBe(enters);
    expect(presentTabs(labAccess(subject, viewers[who]))).toEqual(tabs);
  });

  it.each([
    ['ic', true, true, true],
    ['editor', true, true, false],
    ['executor', false, true, false],
    ['admin', true, false, false],
    ['outsider', false, false, false],
  ] as const)('%s: can edit %s, on team %s, is the IC %s', (who, canEdit, onTeam, isIc) => {
    const access = labAccess(idea(flags(true, true, true)), viewers[who]);
    expect({ canEdit: access.canEdit, onTeam: access.onTeam, isIc: access.isIc }).toEqual({ canEdit, onTeam, isIc });
  });
});

describe('effectiveTab', () => {
  it.each([
    ['analysis', ['analysis', 'resource-library'], 'analysis'],
    ['analysis', ['resource-library'], 'resource-library'],
    ['execution-preparation', ['analysis', 'resource-library'], 'analysis'],
    ['resource-library', [], 'resource-library'],
    ['analysis', [], 'analysis'],
  ] as const)('%s among %o → %s', (active, present, expected) => {
    expect(effectiveTab(active, present)).toBe(expected);
  });
});

describe('the workshop card', () => {
  const now = Date.parse('2026-03-10T12:00:00Z');
  const day = 24 * 60 * 60 * 1000;
  it.each([
    ['two days old, team, blueprint', { onTeam: true, dismissed: false, createdAt: now - 2 * day, hasBlueprint: true }, true],
    ['eight days old', { onTeam: true, dismissed: false, createdAt: now - 8 * day, hasBlueprint: true }, false],
    ['exactly seven days old', { onTeam: true, dismissed: false, createdAt: now - 7 * day, hasBlueprint: true }, false],
    ['followed once', { onTeam: true, dismissed: true, createdAt: now - 2 * day, hasBlueprint: true }, false],
    ['outsider', { onTeam: false, dismissed: false, createdAt: now - 2 * day, hasBlueprint: true }, false],
    ['no blueprint', { onTeam: true, dismissed: false, createdAt: now - 2 * day, hasBlueprint: false }, false],
    ['no creation time', { onTeam: true, dismissed: false, createdAt: undefined, hasBlueprint: true }, false],
    ['date text', { onTeam: true, dismissed: false, createdAt: new Date(now - day).toISOString(), hasBlueprint: true }, true],
    ['stored timestamp', { onTeam: true, dismissed: false, createdAt: Timestamp.fromMillis(now - day), hasBlueprint: true }, true],
  ])('%s → %s', (_, options, shown) => {
    expect(showsWorkshopCard({ ...options, now })).toBe(shown);
  });

  it('keys the dismissal by idea and viewer', () => {
    expect(workshopDismissKey('idea9', 'u1')).toBe('workshop_button_dismissed_idea9_u1');
  });

  it.each([
    [1_700_000_000_000, 1_700_000_000_000],
    ['2026-03-10T12:00:00Z', Date.parse('2026-03-10T12:00:00Z')],
    [{ seconds: 1_700_000_000 }, 1_700_000_000_000],
    ['not a date', null],
    [Number.NaN, null],
    [null, null],
  ])('creation time %o → %o', (value, millis) => {
    expect(creationMillis(value)).toBe(millis);
  });
});

describe('display rules', () => {
  it.each([
    ['Must-have', 'red'],
    ['Should-have', 'yellow'],
    ['Could-have', 'green'],
    ["Won't-have", 'grey'],
  ])('feature priority %s → %s', (priority, tone) => expect(featurePriorityTone(priority)).toBe(tone));

  it.each([
    ['Critical', 'red'],
    ['Important', 'yellow'],
    ['Nice-to-have', 'grey'],
  ])('skill priority %s → %s', (priority, tone) => expect(skillPriorityTone(priority)).toBe(tone));

  it.each([
    ['Advanced', 'purple'],
    ['Intermediate', 'blue'],
    ['Beginner', 'green'],
  ])('skill level %s → %s', (level, tone) => expect(skillLevelTone(level)).toBe(tone));

  it.each([
    ['High', 'red'],
    ['Medium', 'yellow'],
    ['Low', 'green'],
    ['high', 'green'],
  ])('risk %s → %s', (value, tone) => expect(riskTone(value)).toBe(tone));

  it('numbers roadmap steps with two digits and cycles seven colours', () => {
    expect([0, 8, 99].map(stepNumber)).toEqual(['01', '09', '100']);
    expect([0, 6, 7].map(roadmapColour)).toEqual(['blue', 'pink', 'blue']);
  });

  it('shortens the idea id to eight characters', () => {
    expect(shortIdeaId('abcdefghijkl')).toBe('abcdefgh...');
  });

  it.each([
    [{ summary: 'x' }, true],
    [null, false],
    ['text report', false],
    [['a'], false],
    [undefined, false],
  ])('report %o is used: %s', (aiReport, used) => {
    expect(reportOf({ aiReport } as never) !== null).toBe(used);
  });
});
