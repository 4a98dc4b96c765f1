import type { ReactNode } from 'react';
import type { UserProfile } from '../../core/types/user';

/** Whether the user has executor details worth showing (a type or any domain). */
export function hasExecutorDetails(profile: UserProfile): boolean {
  return Boolean(profile.executorType) || (profile.domains ?? []).length > 0;
}

function Item({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <dt className="text-sm font-medium text-gray-500 dark:text-gray-400">{label}</dt>
      <dd className="mt-1 text-gray-900 dark:text-gray-100">{children}</dd>
    </div>
  );
}

/** The read-only executor details set during executor onboarding. */
export function ExecutorProfileSection({ profile }: { profile: UserProfile }) {
  return (
    <section className="mt-8 rounded-xl border border-gray-200 p-6 dark:border-gray-700">
      <h2 className="text-lg font-semibold text-gray-900 dark:text-white">Executor Profile</h2>
      <dl className="mt-4 grid gap-4 sm:grid-cols-2">
        <Item label="Executor Type">{profile.executorType || 'Not specified'}</Item>
        <Item label="Domains of Expertise">
          <ul className="flex flex-wrap gap-2">
            {(profile.domains ?? []).map((domain) => (
              <li
                key={domain}
                className="rounded-full bg-cyan-100 px-3 py-1 text-xs font-medium text-cyan-800 dark:bg-cyan-900/40 dark:text-cyan-300"
              >
                {domain}
              </li>
            ))}
          </ul>
        </Item>
        <Item label="Weekly Availability">{`${profile.availability ?? 0} hrs/week`}</Item>
        <Item label="Preferred Commitment Level">{profile.commitment || 'Not specified'}</Item>
      </dl>
    </section>
  );
}
