// The pinned banner finds a pinned message that is older than the loaded pages by reading older
// pages until it is there, and stops when the thread has no more.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { TeamChat } from './TeamChat';
import type { TeamMessage } from './teamMessage';
import type { TeamThread } from './useTeamThread';

vi.mock('../../../core/services/discussionService', () => ({ clearTypingStatus: vi.fn(), setPinnedMessage: vi.fn(), setTypingStatus: vi.fn() }));
vi.mock('../../../core/services/operations.generated', () => ({ sendTeamMessage: vi.fn() }));
// Message n was sent n minutes after this moment.
const SENT = Date.parse('2026-03-02T10:00:00Z');
const message = (n: number): TeamMessage =>
  ({ id: `m${n}`, ideaId: 'i1', userId: 'u2', text: `message ${n}`, type: 'user', timestamp: new Date(SENT + n * 60_000).toISOString() }) as TeamMessage;
const pinned = vi.hoisted(() => ({ current: null as unknown }));
vi.mock('./useChatPresence', () => ({
  usePinnedMessage: () => pinned.current,
  useTypists: () => [],
}));
let pages: number[][] = [];
const loadOlder = vi.fn();

vi.mock('./useTeamThread', () => ({
  useTeamThread: (): TeamThread => {
    const [shown, setShown] = useState(1);
    loadOlder.mockImplementation(() => setShown((count) => Math.min(count + 1, pages.length)));
    const ids = pages.slice(0, shown).reverse().flat();
    return { messages: ids.map(message), loaded: true, hasOlder: shown < pages.length, loadingOlder: false, loadOlder };
  },
}));

const idea = { id: 'i1', title: 'Harbour', icUserId: 'u1', pinnedMessageId: 'm3' } as Idea;
const team = [{ id: 'u1', displayName: 'Orin Owner' }, { id: 'u2', displayName: 'Cleo Chatter' }] as UserProfile[];

function renderChat() {
  Element.prototype.scrollIntoView = vi.fn();
  render(
    <MemoryRouter>
      <TeamChat idea={idea} currentUserId="u1" teamMembers={team} />
    </MemoryRouter>,
  );
}

describe('TeamChat pinned banner', () => {
  beforeEach(() => {
    loadOlder.mockClear();
    pinned.current = message(3);
  });

  it('reads older pages until the pinned message is loaded, then scrolls to it', async () => {
    pages = [[7, 8], [5, 6], [3, 4], [1, 2]];
    renderChat();
    expect(document.getElementById('message-m3')).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /PINNED:\s*message 3/ })));
    expect(document.getElementById('message-m3')).not.toBeNull();
    expect(loadOlder).toHaveBeenCalledTimes(2);
    expect(Element.prototype.scrollIntoView).toHaveBeenCalled();
  });

  it('stops when the thread has no older page', async () => {
    pages = [[7, 8], [5, 6]];
    renderChat();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /PINNED:\s*message 3/ })));
    expect(loadOlder).toHaveBeenCalledTimes(1);
    expect(Element.prototype.scrollIntoView).not.toHaveBeenCalled();
  });
});

describe('TeamChat relative times', () => {
  afterEach(() => vi.useRealTimers());

  it('move on each minute while no message changes', () => {
    vi.useFakeTimers({ now: SENT + 60_000 + 30_000 });
    pinned.current = null;
    pages = [[1]];
    renderChat();
    const shown = () => document.getElementById('message-m1')?.textContent ?? '';
    expect(shown()).toContain('30s ago');
    act(() => {
      vi.advanceTimersByTime(3 * 60_000);
    });
    expect(shown()).toContain('3m ago');
  });
});
