import type { UserProfile } from '../../core/types/user';

/**
 * Where a guarded view sends the user instead of showing itself, or null to show it.
 * `fragment` is the page address after the hash sign, with the sign ("#/select-role").
 * Guests never have to choose a role; an executor who has not finished onboarding may
 * still open profiles and the create-idea view.
 */
export function guardRedirect(user: UserProfile | null, fragment: string): string | null {
  if (user === null) return '/login';
  if (!user.role && !user.isAnonymous && fragment !== '#/select-role') return '/select-role';
  if (
    user.role === 'executor' &&
    !user.hasCompletedExecutorOnboarding &&
    !fragment.startsWith('#/profile') &&
    fragment !== '#/executor-onboarding' &&
    !fragment.startsWith('#/create-idea')
  ) {
    return '/executor-onboarding';
  }
  return null;
}
