import { describe, expect, it } from 'vitest';
import type { UserProfile } from '../../core/types/user';
import { guardRedirect } from './guardRedirect';

const user = (fields: Partial<UserProfile>): UserProfile => ({ id: 'u1', displayName: 'U', email: 'u@x.io', ...fields });
const ic = user({ role: 'ic' });
const noRole = user({ role: '' });
const guest = user({ isAnonymous: true });
const newExecutor = user({ role: 'executor' });
const onboardedExecutor = user({ role: 'executor', hasCompletedExecutorOnboarding: true });

describe('guardRedirect', () => {
  it.each<[string, UserProfile | null, string, string | null]>([
    ['signed out', null, '#/calm-room', '/login'],
    ['signed out on the role choice', null, '#/select-role', '/login'],
    ['no role', noRole, '#/profile', '/select-role'],
    ['no role (missing field)', user({}), '#/calm-room', '/select-role'],
    ['no role on the role choice', noRole, '#/select-role', null],
    ['no role on the role choice with a query', noRole, '#/select-role?x=1', '/select-role'],
    ['guest without role', guest, '#/calm-room', null],
    ['guest on the role choice', guest, '#/select-role', null],
    ['executor before onboarding', newExecutor, '#/calm-room', '/executor-onboarding'],
    ['executor before onboarding, own profile', newExecutor, '#/profile', null],
    ["executor before onboarding, another's profile", newExecutor, '#/profile/u2', null],
    ['executor before onboarding, create idea', newExecutor, '#/create-idea', null],
    ['executor before onboarding, draft', newExecutor, '#/create-idea/d1', null],
    ['executor on onboarding', newExecutor, '#/executor-onboarding', null],
    ['executor before onboarding, a workshop', newExecutor, '#/idea/i1/workshop', '/executor-onboarding'],
    ['onboarded executor', onboardedExecutor, '#/calm-room', null],
    ['idea contributor', ic, '#/analytics', null],
  ])('%s', (_name, who, fragment, expected) => {
    expect(guardRedirect(who, fragment)).toBe(expected);
  });
});
