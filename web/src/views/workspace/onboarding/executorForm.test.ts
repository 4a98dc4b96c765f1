import { describe, expect, it } from 'vitest';
import type { UserProfile } from '../../../core/types/user';
import { Domain } from '../../../core/vocabulary';
import { formFromProfile, problemUpTo, stepProblem, toggleDomain, type ExecutorForm, type WizardStep } from './executorForm';

const profile = (fields: Partial<UserProfile>): UserProfile => ({ id: 'u', displayName: 'U', email: 'u@x.io', ...fields });

describe('formFromProfile', () => {
  it.each([
    ['a stored 0 stays 0', { availability: 0 }, 0],
    ['a missing value becomes 10', {}, 10],
    ['a stored value is kept', { availability: 25 }, 25],
  ])('availability: %s', (_case, fields, availability) => {
    expect(formFromProfile(profile(fields)).availability).toBe(availability);
  });

  it('fills the rest from the profile, with empty defaults, and copies the domain list', () => {
    const domains = [Domain.Legal, Domain.Tech];
    const stored = profile({ executorType: 'Generalist', domains, commitment: 'Flexible', portfolioUrl: 'https://me.example' });
    const form = formFromProfile(stored);
    expect(form).toEqual({ executorType: 'Generalist', domains, commitment: 'Flexible', availability: 10, portfolioUrl: 'https://me.example' });
    expect(form.domains).not.toBe(domains);
    expect(formFromProfile(null)).toEqual({ domains: [], availability: 10, portfolioUrl: '' });
  });
});

describe('step checks', () => {
  const complete: ExecutorForm = { executorType: 'Specialist', domains: [Domain.Tech], commitment: 'Long-term', availability: 5, portfolioUrl: '' };
  it.each<[WizardStep, Partial<ExecutorForm>, string]>([
    [1, { executorType: undefined }, 'Please select your executor type.'],
    [2, { domains: [] }, 'Please select at least one domain of expertise.'],
    [3, { commitment: undefined }, 'Please select your preferred commitment level.'],
  ])('step %i fails with its message', (step, missing, message) => {
    expect(stepProblem(step, { ...complete, ...missing })).toBe(message);
    expect(stepProblem(step, complete)).toBeNull();
  });

  it('finishing reports the first incomplete step', () => {
    expect(problemUpTo(3, { ...complete, domains: [], commitment: undefined })).toBe('Please select at least one domain of expertise.');
    expect(problemUpTo(3, complete)).toBeNull();
  });
});

describe('toggleDomain', () => {
  it('appends in ticking order and removes on unticking', () => {
    let domains = toggleDomain([], Domain.Music, true);
    domains = toggleDomain(domains, Domain.Tech, true);
    expect(domains).toEqual([Domain.Music, Domain.Tech]);
    expect(toggleDomain(domains, Domain.Music, false)).toEqual([Domain.Tech]);
    expect(toggleDomain(domains, Domain.Tech, true)).toEqual([Domain.Music, Domain.Tech]);
  });
});
