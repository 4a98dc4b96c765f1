/**
 * The workshop's team chat: the idea's live thread (newest page first, older pages on request),
 * replies, "@" mentions with suggestions, file attachments through the server's file store, the
 * pinned message and who is typing. Every write is a server operation; the server checks the
 * team, the send rate and the text again.
 */
import { Fragment, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ChangeEvent, type KeyboardEvent } from 'react';
import { sendTeamMessage } from '../../../core/services/operations.generated';
import { clearTypingStatus, setPinnedMessage, setTypingStatus } from '../../../core/services/discussionService';
import { MAX_UPLOAD_BYTES, uploadFile } from '../../../core/services/fileStore';
import { reportError } from '../../../core/errorReporting';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import { StoreError } from '../../../core/store';
import { useMinuteClock } from '../../../core/useMinuteClock';
import { unescapeHtml, validateInput } from '../../../core/utils/validateInput';
import { EmojiPicker } from './EmojiPicker';
import { MessageBubble } from './MessageBubble';
import { realityCheckAfter } from './messageText';
import { typingLine, type TeamMessage } from './teamMessage';
import { usePinnedMessage, useTypists } from './useChatPresence';
import { useTeamThread } from './useTeamThread';

const QUICK_PROMPTS = [
  'Who is taking the first MVP task?',
  'What do we need finished before the deadline?',
  'Can someone review the current roadmap?',
  'What is blocking us right now?',
];
const ACCEPT = 'image/*,application/pdf,.doc,.docx,.xls,.xlsx,.ppt,.pptx,.txt';
const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

export interface TeamChatProps {
  idea: Idea;
  currentUserId: string;
  teamMembers: UserProfile[];
  focusInput?: boolean;
}

interface Suggestion {
  at: number;
  members: UserProfile[];
  highlighted: number;
}

function suggestionsFor(text: string, caret: number, members: UserProfile[], viewerId: string): Suggestion | null {
  const at = text.lastIndexOf('@', caret - 1);
  if (at === -1 || (at > 0 && !/\s/.test(text[at - 1]))) return null;
  const wanted = text.slice(at + 1, caret).trim().toLowerCase();
  const found = members.filter((member) => {
    if (member.id === viewerId) return false;
    if (wanted === '') return true;
    const name = (member.displayName ?? '').toLowerCase();
    const username = ((member as UserProfile & { username?: string }).username ?? '').toLowerCase();
    return name.includes(wanted) || username.includes(wanted) || name.split(/\s+/).some((word) => word.startsWith(wanted));
  });
  return found.length > 0 ? { at, members: found, highlighted: 0 } : null;
}

export function TeamChat({ idea, currentUserId, teamMembers, focusInput = false }: TeamChatProps) {
  const thread = useTeamThread(idea.id);
  const pinned = usePinnedMessage(idea.id, idea.pinnedMessageId);
  const typists = useTypists(idea.id, currentUserId);
  const [text, setText] = useState('');
  const [replyTo, setReplyTo] = useState<TeamMessage | null>(null);
  const [file, setFile] = useState<File | null>(null);
  const [sending, setSending] = useState(false);
  const [suggestion, setSuggestion] = useState<Suggestion | null>(null);
  const [highlightedId, setHighlightedId] = useState<string | null>(null);
  const input = useRef<HTMLTextAreaElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const typingTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const atEnd = useRef(true);
  const firstDelivery = useRef(true);

  const members = useMemo(() => new Map(teamMembers.map((member) => [member.id, member])), [teamMembers]);
  const viewer = members.get(currentUserId);
  const canPin = idea.icUserId === currentUserId || (idea.editorIds ?? []).includes(currentUserId);
  const now = useMinuteClock();
  const replyToMessage = useCallback((message: TeamMessage) => {
    setReplyTo(message);
    input.current?.focus();
  }, []);
  const pinMessage = useCallback(
    (messageId: string) => {
      void setPinnedMessage(idea.id, messageId, currentUserId);
    },
    [idea.id, currentUserId],
  );

  useEffect(() => {
    if (focusInput) input.current?.focus();
  }, [focusInput]);

  const newestId = thread.messages[thread.messages.length - 1]?.id;
  useLayoutEffect(() => {
    const element = panel.current;
    if (!element || newestId === undefined) return;
    if (firstDelivery.current) {
      element.scrollTop = element.scrollHeight;
      firstDelivery.current = false;
    } else if (atEnd.current) {
      element.scrollTo({ top: element.scrollHeight, behavior: 'smooth' });
    }
  }, [newestId]);

  const stopTyping = () => {
    if (typingTimer.current) clearTimeout(typingTimer.current);
    typingTimer.current = null;
    void clearTypingStatus(idea.id, currentUserId);
  };

  const onChange = (event: ChangeEvent<HTMLTextAreaElement>) => {
    const next = event.target.value;
    setText(next);
    setSuggestion(suggestionsFor(next, event.target.selectionStart, teamMembers, currentUserId));
    if (!viewer) return;
    if (typingTimer.current) clearTimeout(typingTimer.current);
    void setTypingStatus(idea.id, currentUserId, viewer.displayName);
    typingTimer.current = setTimeout(() => void clearTypingStatus(idea.id, currentUserId), 3000);
  };

  const takeSuggestion = (member: UserProfile) => {
    const field = input.current;
    if (!suggestion || !field) return;
    const caret = field.selectionStart;
    const inserted = `@${member.displayName} `;
    const next = text.slice(0, suggestion.at) + inserted + text.slice(caret);
    setText(next);
    setSuggestion(null);
    requestAnimationFrame(() => {
      field.focus();
      field.setSelectionRange(suggestion.at + inserted.length, suggestion.at + inserted.length);
    });
  };

  const insertEmoji = (emoji: string) => {
    const field = input.current;
    const start = field?.selectionStart ?? text.length;
    const end = field?.selectionEnd ?? text.length;
    setText(text.slice(0, start) + emoji + text.slice(end));
    requestAnimationFrame(() => {
      field?.focus();
      field?.setSelectionRange(start + emoji.length, start + emoji.length);
    });
  };

  const chooseFile = (event: ChangeEvent<HTMLInputElement>) => {
    const chosen = event.target.files?.[0] ?? null;
    event.target.value = '';
    if (chosen && chosen.size > MAX_UPLOAD_BYTES) {
      window.alert('File is too large. Please select a file smaller than 5MB.');
      return;
    }
    setFile(chosen);
  };

  const send = async () => {
    const trimmed = text.trim();
    if ((trimmed === '' && !file) || !viewer || sending) return;
    if (trimmed !== '' && !validateInput(trimmed, { type: 'text', required: true, maxLength: 5000 }).isValid) {
      window.alert('Invalid message. Please check your input.');
      return;
    }
    stopTyping();
    setSending(true);
    const kept = { text, replyTo, file };
    setText('');
    setReplyTo(null);
    setFile(null);
    try {
      const uploaded = kept.file ? await uploadFile(kept.file) : null;
      await sendTeamMessage({
        ideaId: idea.id,
        userId: currentUserId,
        text: trimmed,
        ...(kept.replyTo ? { replyToMessageId: kept.replyTo.id } : {}),
        ...(uploaded && kept.file ? { attachment: { name: kept.file.name, type: uploaded.type, size: uploaded.size, downloadUrl: uploaded.url } } : {}),
      });
    } catch (error) {
      setText(kept.text);
      setReplyTo(kept.replyTo);
      setFile(kept.file);
      if (error instanceof StoreError && (error.code === 'resource-exhausted' || error.code === 'invalid-argument')) {
        window.alert(error.message);
      } else {
        reportError(error, { component: 'TeamChat', function: 'handleSendMessage', context: { ideaId: idea.id } });
        window.alert('Failed to send message. Please try again.');
      }
    } finally {
      setSending(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (suggestion) {
      const count = suggestion.members.length;
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const step = event.key === 'ArrowDown' ? 1 : count - 1;
        setSuggestion({ ...suggestion, highlighted: (suggestion.highlighted + step) % count });
        return;
      }
      if ((event.key === 'Enter' && !event.shiftKey) || event.key === 'Tab') {
        event.preventDefault();
        takeSuggestion(suggestion.members[suggestion.highlighted]);
        return;
      }
      if (event.key === 'Escape') {
        setSuggestion(null);
        return;
      }
    } else if (event.key === 'Escape') {
      setReplyTo(null);
    }
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      void send();
    }
  };

  const highlight = (id: string) => {
    document.getElementById(`message-${id}`)?.scrollIntoView({ block: 'center', behavior: 'smooth' });
    setHighlightedId(id);
    setTimeout(() => setHighlightedId(null), 2000);
  };

  // A pinned message older than the loaded pages: older pages are read, and each one looked at
  // as it arrives, until the message is there or the thread has no more.
  const [seekingPinned, setSeekingPinned] = useState(false);
  const pinnedLoaded = pinned !== null && thread.messages.some((message) => message.id === pinned.id);
  const { hasOlder, loadingOlder, loadOlder } = thread;
  const loadedCount = thread.messages.length;
  useEffect(() => {
    if (!seekingPinned || !pinned) return;
    if (pinnedLoaded) {
      setSeekingPinned(false);
      highlight(pinned.id);
    } else if (!hasOlder) {
      setSeekingPinned(false);
    } else if (!loadingOlder) {
      loadOlder();
    }
  }, [seekingPinned, pinned, pinnedLoaded, hasOlder, loadingOlder, loadOlder, loadedCount]);

  const showPinned = () => {
    if (!pinned) return;
    if (pinnedLoaded) highlight(pinned.id);
    else setSeekingPinned(true);
  };

  const replyName = replyTo ? (members.get(replyTo.userId)?.displayName ?? 'message') : '';
  return (
    <section aria-label="Team Discussion" className="flex flex-col gap-3 rounded-2xl bg-white p-4 shadow dark:bg-slate-800">
      <header>
        <h3 className="text-lg font-semibold text-slate-800 dark:text-slate-100">Team Discussion</h3>
        <p className="text-sm text-slate-500 dark:text-slate-400">Keep blockers, handoffs, and decisions in one visible team thread.</p>
        <div className="mt-2 flex flex-wrap gap-2 text-xs text-slate-600 dark:text-slate-300">
          <span className="rounded-full bg-slate-100 px-2 py-0.5 dark:bg-slate-700">{plural(teamMembers.length, 'teammate')}</span>
          <span className="rounded-full bg-slate-100 px-2 py-0.5 dark:bg-slate-700">{plural(thread.messages.length, 'message')}</span>
          {pinned && <span className="rounded-full bg-amber-100 px-2 py-0.5 dark:bg-amber-700/40">1 pinned update</span>}
        </div>
      </header>

      <div className="flex flex-wrap gap-2">
        {QUICK_PROMPTS.map((prompt) => (
          <button
            key={prompt}
            type="button"
            className="rounded-full border border-slate-300 px-3 py-1 text-xs text-slate-600 hover:bg-slate-50 dark:border-slate-600 dark:text-slate-300 dark:hover:bg-slate-700"
            onClick={() => {
              setText(prompt);
              input.current?.focus();
            }}
          >
            {prompt}
          </button>
        ))}
      </div>

      {pinned && (pinned.text !== '' || pinned.attachment) && (
        <div className="flex items-center gap-2 rounded-lg bg-amber-50 px-3 py-2 text-sm text-amber-900 dark:bg-amber-900/30 dark:text-amber-100">
          <button type="button" className="min-w-0 flex-1 truncate text-left" onClick={showPinned}>
            <strong>PINNED: </strong>
            {pinned.text !== '' ? unescapeHtml(pinned.text) : 'Attachment'}
          </button>
          {canPin && (
            <button type="button" title="Unpin message" aria-label="Unpin message" onClick={() => void setPinnedMessage(idea.id, null, currentUserId)}>
              ✕
            </button>
          )}
        </div>
      )}

      <div
        ref={panel}
        className="h-96 overflow-y-auto rounded-lg border border-slate-200 p-3 dark:border-slate-700"
        onScroll={(event) => {
          const element = event.currentTarget;
          atEnd.current = element.scrollHeight - element.scrollTop - element.clientHeight <= 5;
        }}
      >
        {thread.hasOlder && (
          <div className="mb-3 text-center">
            <button type="button" className="text-xs font-semibold text-indigo-600 dark:text-indigo-300" disabled={thread.loadingOlder} onClick={thread.loadOlder}>
              {thread.loadingOlder ? 'Loading...' : 'Load older messages'}
            </button>
          </div>
        )}
        {thread.loaded && thread.messages.length === 0 ? (
          <div className="py-10 text-center text-slate-500 dark:text-slate-400">
            <p className="font-semibold">The city is quiet. Start the first useful thread.</p>
            <p className="text-sm">Use discussion for blockers, handoffs, and small decisions that should stay visible to the team.</p>
          </div>
        ) : (
          <ul className="space-y-3">
            {thread.messages.map((message, index) => {
              const check = realityCheckAfter(index + 1, thread.messages.length);
              return (
                <Fragment key={message.id}>
                  <MessageBubble
                    message={message}
                    ideaId={idea.id}
                    own={message.userId === currentUserId}
                    sender={members.get(message.userId)}
                    members={teamMembers}
                    highlighted={highlightedId === message.id}
                    canPin={canPin}
                    now={now}
                    onReply={replyToMessage}
                    onPin={pinMessage}
                  />
                  {check !== null && (
                    <li className="py-1 text-center text-xs font-medium text-indigo-700 dark:text-indigo-300">🤖 Ruvi&apos;s Reality Check: {check}</li>
                  )}
                </Fragment>
              );
            })}
          </ul>
        )}
      </div>
      <p className="h-4 text-xs text-slate-500 italic dark:text-slate-400" aria-live="polite">
        {typingLine(typists)}
      </p>

      {replyTo && (
        <div className="flex items-center gap-2 rounded-lg bg-slate-100 px-3 py-1 text-xs dark:bg-slate-700 dark:text-slate-200">
          <span className="min-w-0 flex-1 truncate">
            Replying to {replyName}: {(() => { const quoted = unescapeHtml(replyTo.text); return quoted.length > 60 ? `${quoted.slice(0, 60)}...` : quoted; })()}
          </span>
          <button type="button" title="Cancel reply" aria-label="Cancel reply" onClick={() => setReplyTo(null)}>
            ✕
          </button>
        </div>
      )}
      {file && (
        <div className="flex items-center gap-2 rounded-lg bg-slate-100 px-3 py-1 text-xs dark:bg-slate-700 dark:text-slate-200">
          <span aria-hidden="true">{file.type.startsWith('image/') ? '🖼️' : '📄'}</span>
          <span className="min-w-0 flex-1 truncate">{file.name}</span>
          <button type="button" title="Remove attachment" aria-label="Remove attachment" onClick={() => setFile(null)}>
            ×
          </button>
        </div>
      )}
      <div className="relative flex items-end gap-2">
        {suggestion && (
          <ul role="listbox" aria-label="Mention suggestions" className="absolute bottom-full left-0 z-10 mb-1 w-64 rounded-lg bg-white py-1 shadow-lg dark:bg-slate-700">
            {suggestion.members.map((member, index) => (
              <li key={member.id} role="option" aria-selected={index === suggestion.highlighted}>
                <button
                  type="button"
                  className={`w-full px-3 py-1 text-left text-sm dark:text-slate-100 ${index === suggestion.highlighted ? 'bg-indigo-50 dark:bg-slate-600' : ''}`}
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => takeSuggestion(member)}
                >
                  {member.displayName || 'Unknown User'}
                </button>
              </li>
            ))}
          </ul>
        )}
        <label className="cursor-pointer rounded-lg px-2 py-2 text-slate-500 hover:bg-slate-100 dark:hover:bg-slate-700" title="Attach file">
          📎
          <input type="file" accept={ACCEPT} className="sr-only" aria-label="Attach file" onChange={chooseFile} />
        </label>
        <EmojiPicker onPick={insertEmoji} />
        <textarea
          ref={input}
          rows={2}
          value={text}
          aria-label="Message"
          placeholder={replyTo ? `Replying to ${replyName}...` : 'Type your message... (use @ to mention, 😀 for emojis)'}
          className="min-w-0 flex-1 resize-none rounded-lg border border-slate-300 px-3 py-2 text-sm dark:border-slate-600 dark:bg-slate-900 dark:text-slate-100"
          onChange={onChange}
          onKeyDown={onKeyDown}
          onBlur={() => setTimeout(() => setSuggestion(null), 150)}
        />
        <button
          type="button"
          className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white disabled:opacity-50"
          disabled={(text.trim() === '' && !file) || sending}
          onClick={() => void send()}
        >
          Send
        </button>
      </div>
    </section>
  );
}
