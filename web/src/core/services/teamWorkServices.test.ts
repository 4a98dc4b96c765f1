import { afterEach, describe, expect, it, vi } from 'vitest';
import { setAuthTokenProvider, StoreError } from '../store';
import { answer, sent } from '../store/testing/fakeFetch';
import { clearTypingStatus, setTypingStatus, toggleMessageReaction } from './discussionService';
import { getXpForLevel } from './experience';
import { findPendingProposalBetween, proposeCollaboration } from './notificationService';
import { assignTask, createTask, updateTaskStatus } from './taskService';

afterEach(() => {
  setAuthTokenProvider(null);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('task, notification and discussion clients', () => {
  it.each([
    ['createTask', () => createTask({ ideaId: 'i1', description: 'Card', status: 'todo', priority: 'Medium', assigneeIds: [] }),
      { task: { ideaId: 'i1', description: 'Card', status: 'todo', priority: 'Medium', assigneeIds: [] } }],
    ['updateTaskStatus', () => updateTaskStatus('t1', 'done'), { taskId: 't1', status: 'done' }],
    ['assignTask', () => assignTask('t1', 'u1', 'u1'), { taskId: 't1', assigneeId: 'u1', assignerId: 'u1' }],
    ['toggleMessageReaction', () => toggleMessageReaction('i1', 'm1', '👍', 'u1'),
      { ideaId: 'i1', messageId: 'm1', emoji: '👍', userId: 'u1' }],
    ['proposeCollaboration', () => proposeCollaboration('a', 'b', 'u1', 'Hi'),
      { fromIdeaId: 'a', toIdeaId: 'b', proposerId: 'u1', message: 'Hi' }],
  ])('%s posts its arguments to its operation', async (name, run, data) => {
    setAuthTokenProvider(() => 'tok');
    const fetchMock = answer({ result: null });
    await run();
    const request = sent(fetchMock);
    expect(request.url).toMatch(new RegExp(`/v1/call/${name}$`));
    expect(request.body).toEqual({ data });
  });

  it("raises the server's refusal with its message", async () => {
    const message = 'Only assigned members can move this task to Doing or Done.';
    answer({ error: { code: 'permission-denied', message } }, 403);
    const error = await updateTaskStatus('t1', 'doing').catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(StoreError);
    expect(error).toMatchObject({ code: 'permission-denied', message });
  });

  it('keeps typing failures away from the chat', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    answer({ error: { code: 'permission-denied', message: 'Only members of this idea\'s team can do this.' } }, 403);
    await expect(setTypingStatus('i1', 'u1', 'Ada')).resolves.toBeUndefined();
    await expect(clearTypingStatus('i1', 'u1')).resolves.toBeUndefined();
  });

  it('answers null when no proposal is pending', async () => {
    answer({ result: null });
    expect(await findPendingProposalBetween('a', 'b')).toBeNull();
  });

  it('follows the level table', () => {
    const table = [0, 0, 100, 250, 450, 700, 1000, 1350, 1750, 2200, 2700];
    table.forEach((xp, level) => expect(getXpForLevel(level)).toBe(xp));
  });
});
