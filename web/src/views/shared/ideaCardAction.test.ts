import { describe, expect, it } from 'vitest';
import { ideaCardAction, type IdeaCardAction, type IdeaCardActionInput } from './ideaCardAction';

const viewer = { id: 'me', hasCompletedExecutorOnboarding: true };
const base: IdeaCardActionInput = {
  idea: { id: 'i1', status: 'active', icUserId: 'owner', joinability: 'open', executorIds: ['owner'] },
  viewer,
  hasUnarchive: false,
  showActionButton: true,
  hasRequested: false,
  hasJoined: false,
  isGuest: false,
};
const idea = (fields: Partial<IdeaCardActionInput['idea']>) => ({ ...base.idea, ...fields });

describe('ideaCardAction', () => {
  it.each<[string, Partial<IdeaCardActionInput>, IdeaCardAction]>([
    ['archived with an unarchive action', { idea: idea({ status: 'archived', icUserId: 'me' }), hasUnarchive: true }, 'unarchive'],
    ['archived without one', { idea: idea({ status: 'archived', icUserId: 'me' }) }, 'none'],
    ['a guest', { isGuest: true }, 'none'],
    ['no viewer', { viewer: null }, 'none'],
    ['action button off', { showActionButton: false }, 'none'],
    ['the owner', { idea: idea({ icUserId: 'me' }) }, 'none'],
    ['a member by list', { idea: idea({ executorIds: ['owner', 'me'] }) }, 'none'],
    ['a member by flag', { hasJoined: true }, 'none'],
    ['a pending request', { hasRequested: true, idea: idea({ joinability: 'knock' }) }, 'requested'],
    ['a request on the idea', { idea: idea({ requestedExecutorIds: ['me'] }) }, 'requested'],
    ['no executor onboarding', { viewer: { id: 'me' } }, 'complete-profile'],
    ['request beats onboarding', { viewer: { id: 'me' }, hasRequested: true }, 'requested'],
    ['open and full', { idea: idea({ maxTeamSize: 3, executorIds: ['a', 'b', 'c'] }) }, 'full'],
    ['open with room', { idea: idea({ maxTeamSize: 3, executorIds: ['a', 'b'] }) }, 'enter'],
    ['open, default size 25 reached', { idea: idea({ executorIds: Array.from({ length: 25 }, (_, i) => `x${i}`) }) }, 'full'],
    ['open, below 25', { idea: idea({ executorIds: Array.from({ length: 24 }, (_, i) => `x${i}`) }) }, 'enter'],
    ['knock', { idea: idea({ joinability: 'knock' }) }, 'knock'],
    ['invite-only, even when full', { idea: idea({ joinability: 'invite-only', maxTeamSize: 1 }) }, 'knock'],
    ['no joinability', { idea: idea({ joinability: undefined }) }, 'knock'],
  ])('%s', (_name, change, expected) => {
    expect(ideaCardAction({ ...base, ...change })).toBe(expected);
  });
});
