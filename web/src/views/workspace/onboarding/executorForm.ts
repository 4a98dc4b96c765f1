/** The executor profile form of the onboarding wizard: prefill from a profile, and step checks. */
import type { UserProfile } from '../../../core/types/user';
import type { CommitmentLevel, Domain, ExecutorType } from '../../../core/vocabulary';

export interface ExecutorForm {
  executorType?: ExecutorType;
  /** In the order the user ticked them. */
  domains: Domain[];
  commitment?: CommitmentLevel;
  /** Hours per week, 0 to 40 in steps of 5. */
  availability: number;
  portfolioUrl: string;
}

export type WizardStep = 1 | 2 | 3;

export const STEP_TITLES: Readonly<Record<WizardStep, string>> = {
  1: 'Executor Type',
  2: 'Your Domains',
  3: 'Commitment',
};

/** Availability shown for a profile that has none yet. */
export const DEFAULT_AVAILABILITY = 10;

export function formFromProfile(profile: UserProfile | null): ExecutorForm {
  return {
    executorType: profile?.executorType,
    domains: Array.isArray(profile?.domains) ? [...profile.domains] : [],
    commitment: profile?.commitment,
    // Only a missing value gets the default; a stored 0 stays 0.
    availability: typeof profile?.availability === 'number' ? profile.availability : DEFAULT_AVAILABILITY,
    portfolioUrl: profile?.portfolioUrl ?? '',
  };
}

/** The message that keeps the user on `step`, or null when the step is complete. */
export function stepProblem(step: WizardStep, form: ExecutorForm): string | null {
  if (step === 1 && form.executorType === undefined) return 'Please select your executor type.';
  if (step === 2 && form.domains.length === 0) return 'Please select at least one domain of expertise.';
  if (step === 3 && form.commitment === undefined) return 'Please select your preferred commitment level.';
  return null;
}

/** The first problem of this step or any before it; finishing needs all three. */
export function problemUpTo(step: WizardStep, form: ExecutorForm): string | null {
  for (const earlier of [1, 2, 3] as const) {
    if (earlier > step) break;
    const problem = stepProblem(earlier, form);
    if (problem !== null) return problem;
  }
  return null;
}

/** Ticking appends the domain at the end; unticking removes it. */
export function toggleDomain(domains: readonly Domain[], domain: Domain, ticked: boolean): Domain[] {
  if (ticked) return domains.includes(domain) ? [...domains] : [...domains, domain];
  return domains.filter((entry) => entry !== domain);
}
