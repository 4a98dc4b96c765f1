import { describe, expect, it, vi } from 'vitest';
import type { AIReport } from '../../../core/types/aiReport';
import { IdeaProgressStage } from '../../../core/vocabulary';
import {
  MESSAGES,
  canConfirm,
  confirmWrite,
  draftFields,
  framingRequest,
  missingReportFieldMessage,
  quickIdeaRecord,
  quickStartError,
  reportRequest,
  restoreAutosave,
  splitPhoneNumber,
} from './createIdeaRules';
import { INITIAL_FORM, INITIAL_QUICK_SETUP, type IdeaForm, type QuickSetup } from './ideaForm';

const report = (totalScore = 42): AIReport =>
  ({ summary: 'A short summary', totalScore, detectedDomains: ['Tech', 'Education & Learning'] }) as AIReport;

const filledForm = (fields: Partial<IdeaForm> = {}): IdeaForm => ({
  ...INITIAL_FORM,
  title: 'Farm to table',
  overview: 'Connect farmers and restaurants',
  deliverables: 'A web app',
  resourcesNeeded: 'A developer',
  phoneNumber: '9876543210',
  ...fields,
});

describe('quickStartError', () => {
  it.each([
    ['empty', '   ', false, MESSAGES.quickEmpty],
    ['two characters', ' ab ', false, MESSAGES.quickTooShort],
    ['three characters', 'abc', false, null],
    ['at the limit', 'A tutor app', true, MESSAGES.quickLimit],
  ])('%s', (_case, text, atLimit, expected) => {
    expect(quickStartError(text, atLimit)).toBe(expected);
  });
});

describe('quickIdeaRecord', () => {
  const setup = (fields: Partial<QuickSetup>): QuickSetup => ({ ...INITIAL_QUICK_SETUP, ...fields });

  it.each([
    ['solo', 'invite-only', false],
    ['knock', 'knock', true],
    ['open', 'open', true],
    ['invite-only', 'invite-only', true],
  ] as const)('mode %s gives joinability %s and involvement %s, the creator always a member', (mode, joinability, involved) => {
    const record = quickIdeaRecord('A tutor that adapts', setup({ collaborationMode: mode }), 'u1');
    expect(record).toMatchObject({ joinability, contributorInvolvement: involved, executorIds: ['u1'], isConfidential: false });
  });

  it('cuts the title at 100 characters and keeps the whole text as overview', () => {
    const text = 'x'.repeat(150);
    const record = quickIdeaRecord(text, setup({}), 'u1');
    expect(record.title).toHaveLength(100);
    expect(record.overview).toBe(text);
  });

  it('publishes in the first stage with the chosen details, leaving out what was not chosen', () => {
    const chosen = quickIdeaRecord('A tutor', setup({ primaryDomain: 'Tech', maxTeamSize: 50, deadline: '2030-01-31' }), 'u1', 'tech');
    expect(chosen).toEqual({
      title: 'A tutor',
      overview: 'A tutor',
      deliverables: '',
      resourcesNeeded: '',
      icUserId: 'u1',
      isConfidential: false,
      contributorInvolvement: true,
      progressStage: IdeaProgressStage.IdeaCollection,
      progressPercentage: 1,
      joinability: 'knock',
      executorIds: ['u1'],
      maxTeamSize: 50,
      skillsRequired: ['Tech'],
      deadline: '2030-01-31',
      buildingType: 'tech',
    });
    const plain = quickIdeaRecord('A tutor', setup({}), 'u1');
    expect(plain.skillsRequired).toBeUndefined();
    expect(plain.deadline).toBeUndefined();
    expect(plain.buildingType).toBeUndefined();
  });

  it('asks the background report with the e-mail and the same shape', () => {
    const request = framingRequest('y'.repeat(120), setup({ collaborationMode: 'solo' }), 'ada@example.org');
    expect(request).toMatchObject({ title: 'y'.repeat(100), email: 'ada@example.org', contributorInvolvement: false, maxTeamSize: 10 });
  });
});

describe('missingReportFieldMessage', () => {
  it.each([
    ['all filled', {}, null],
    ['no title', { title: ' ' }, 'Please fill out the "title" field to generate a report.'],
    ['title checked before resources', { title: '', resourcesNeeded: '' }, 'Please fill out the "title" field to generate a report.'],
    ['no resources', { resourcesNeeded: '' }, 'Please fill out the "resourcesNeeded" field to generate a report.'],
  ])('%s', (_case, fields, expected) => {
    expect(missingReportFieldMessage(filledForm(fields))).toBe(expected);
  });
});

describe('reportRequest', () => {
  it('sends the full number and e-mail, and file names and types without their contents', () => {
    const form = filledForm({
      attachments: [{ name: 'plan.pdf', type: 'application/pdf', dataUrl: 'data:application/pdf;base64,AAAA' }],
      coverImageUrl: 'data:image/png;base64,BBBB',
    });
    const request = reportRequest(form, '+44', 'ada@example.org');
    expect(request).toMatchObject({ phoneNumber: '+449876543210', email: 'ada@example.org', title: 'Farm to table' });
    expect(request.attachments).toEqual([{ name: 'plan.pdf', type: 'application/pdf' }]);
    expect(request).not.toHaveProperty('coverImageUrl');
    expect(reportRequest(filledForm({ phoneNumber: '' }), '+44', 'a@b.c').phoneNumber).toBe('');
  });
});

describe('confirmWrite', () => {
  it('finalises an opened draft in place: active, public summary, no membership or address fields', () => {
    const write = confirmWrite(filledForm({ isConfidential: true }), '+91', report(), 'u1', 'draft-1');
    expect(write.kind).toBe('finalise-draft');
    if (write.kind !== 'finalise-draft') return;
    expect(write.ideaId).toBe('draft-1');
    expect(write.fields).toMatchObject({
      status: 'active',
      progressStage: IdeaProgressStage.TeamBuilding,
      progressPercentage: 5,
      visibility: 'private',
      publicSummary: 'A short summary',
      detectedDomains: ['Tech', 'Education & Learning'],
      phoneNumber: '+919876543210',
    });
    for (const field of ['executorIds', 'icUserId', 'streetAddress', 'buildingNumber', 'reportCount', 'reportedBy', 'coverImageUrl']) {
      expect(write.fields).not.toHaveProperty(field);
    }
  });

  it('publishes a new idea with the creator as member only when involved', () => {
    const involved = confirmWrite(filledForm({ buildingType: 'creative' }), '+91', report(), 'u1', undefined);
    const absent = confirmWrite(filledForm({ contributorInvolvement: false }), '+91', report(), 'u1', undefined);
    expect(involved.kind).toBe('publish');
    if (involved.kind !== 'publish' || absent.kind !== 'publish') return;
    expect(involved.idea).toMatchObject({
      icUserId: 'u1',
      executorIds: ['u1'],
      progressStage: IdeaProgressStage.TeamBuilding,
      progressPercentage: 5,
      buildingType: 'creative',
      aiReport: report(),
    });
    expect(involved.idea).not.toHaveProperty('status');
    expect(absent.idea.executorIds).toEqual([]);
    expect(absent.idea.buildingType).toBeUndefined();
  });

  it('keeps an empty number empty instead of writing the bare country code', () => {
    const write = confirmWrite(filledForm({ phoneNumber: '' }), '+91', report(), 'u1', undefined);
    expect(write.kind === 'publish' && write.idea.phoneNumber).toBe('');
  });
});

describe('draftFields', () => {
  it('stores the number as typed and drops a missing cover image', () => {
    const fields = draftFields(filledForm({ coverImageUrl: undefined }));
    expect(fields.phoneNumber).toBe('9876543210');
    expect(fields).not.toHaveProperty('coverImageUrl');
  });
});

describe('canConfirm', () => {
  it.each([
    [9, false],
    [10, true],
  ])('a total score of %i confirms: %s', (score, expected) => {
    expect(canConfirm(report(score))).toBe(expected);
  });
});

describe('splitPhoneNumber', () => {
  it.each([
    ['no plus', '9876543210', { number: '9876543210' }],
    ['a listed code', '+919876543210', { countryCode: '+91', number: '9876543210' }],
    ['the longest listed code', '+971501234567', { countryCode: '+971', number: '501234567' }],
    ['a code with a space after it', '+44 7700900123', { countryCode: '+44', number: '7700900123' }],
    ['an unlisted code of up to 4 digits', '+3531234567', { countryCode: '+3531', number: '234567' }],
    ['a plus without digits', '+abc', { number: '+abc' }],
  ])('%s', (_case, stored, expected) => {
    expect(splitPhoneNumber(stored)).toEqual(expected);
  });
});

describe('restoreAutosave', () => {
  it('fills the form from a stored record and removes one that cannot be read', () => {
    const remove = vi.fn();
    expect(restoreAutosave(null, remove)).toBeNull();
    expect(restoreAutosave(JSON.stringify({ title: 'Saved', maxTeamSize: 50 }), remove)).toMatchObject({
      title: 'Saved',
      maxTeamSize: 50,
      joinability: 'open',
    });
    expect(remove).not.toHaveBeenCalled();
    expect(restoreAutosave('{not json', remove)).toBeNull();
    expect(remove).toHaveBeenCalledTimes(1);
  });
});
