/**
 * The workshop's "AI Guide" panel: a conversation with Ruvi about one idea. Questions (with an
 * optional document) go to the AI with the idea's tasks and team; suggested tasks can be added to
 * the board by those allowed to approve. The conversation is kept per idea on this machine.
 */
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { getChatbotResponse } from '../../../core/services/geminiService';
import { useToast } from '../../../core/toast/ToastContext';
import type { Idea } from '../../../core/types/idea';
import type { Task } from '../../../core/types/task';
import type { UserProfile } from '../../../core/types/user';
import { randomId } from '../../../core/utils/randomId';
import { AnswerText } from './AnswerText';
import {
  FILE_ERRORS,
  FILE_PICKER_ACCEPT,
  STARTER_QUESTIONS,
  checkFile,
  dataUrlText,
  questionWithFile,
  restoredMessages,
  sizeInKb,
  storageKey,
  storeMessages,
  type ChatAttachment,
  type GuideMessage,
} from './guideChatRules';

export interface AIGuideChatProps {
  idea: Idea;
  tasks: Task[];
  teamMembers: UserProfile[];
  onAddTask: (description: string) => void;
  canApproveTasks: boolean;
}

interface PendingFile extends ChatAttachment {
  size: number;
}

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('The file could not be read.'));
    reader.readAsDataURL(file);
  });
}

function Suggestions({ message, canApprove, onApprove, onReject }: { message: GuideMessage; canApprove: boolean; onApprove: () => void; onReject: () => void }) {
  const tasks = message.suggestedTasks ?? [];
  return (
    <div className="mt-3 rounded-lg border border-cyan-200 bg-cyan-50 p-3 text-slate-800 dark:border-cyan-800 dark:bg-cyan-950/40 dark:text-slate-100">
      <p className="text-sm font-semibold">Ruvi&apos;s Suggestions:</p>
      <ul className="mt-1 list-disc space-y-0.5 pl-5 text-sm">
        {tasks.map((task, index) => (
          <li key={index}>{task}</li>
        ))}
      </ul>
      {message.areSuggestionsHandled === true ? (
        <p className="mt-2 text-xs text-slate-500 italic dark:text-slate-400">Suggestions handled.</p>
      ) : (
        canApprove && (
          <div className="mt-2 flex gap-2">
            <button type="button" onClick={onApprove} className="rounded-md bg-emerald-600 px-3 py-1 text-xs font-semibold text-white hover:bg-emerald-700">
              Approve &amp; Add
            </button>
            <button
              type="button"
              onClick={onReject}
              className="rounded-md border border-slate-300 px-3 py-1 text-xs font-semibold text-slate-700 hover:bg-slate-100 dark:border-slate-600 dark:text-slate-200 dark:hover:bg-slate-700"
            >
              Reject
            </button>
          </div>
        )
      )}
    </div>
  );
}

export function AIGuideChat({ idea, tasks, teamMembers, onAddTask, canApproveTasks }: AIGuideChatProps) {
  const { addToast } = useToast();
  const [messages, setMessages] = useState<GuideMessage[]>(() => restoredMessages(localStorage.getItem(storageKey(idea.id)), idea.title));
  const [shownFor, setShownFor] = useState(idea.id);
  const [input, setInput] = useState('');
  const [file, setFile] = useState<PendingFile | null>(null);
  const [waiting, setWaiting] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const scroller = useRef<HTMLDivElement>(null);

  // Another idea: show its own stored conversation.
  if (shownFor !== idea.id) {
    setShownFor(idea.id);
    setMessages(restoredMessages(localStorage.getItem(storageKey(idea.id)), idea.title));
  }

  const update = (change: (current: GuideMessage[]) => GuideMessage[]) =>
    setMessages((current) => {
      const next = change(current);
      storeMessages(localStorage, idea.id, next);
      return next;
    });

  useEffect(() => {
    const area = scroller.current;
    if (area !== null) area.scrollTop = area.scrollHeight;
  }, [messages, waiting]);

  const attach = async (chosen: File | undefined) => {
    if (picker.current !== null) picker.current.value = '';
    if (chosen === undefined) return;
    const check = checkFile(chosen);
    if (check !== 'ok') {
      addToast(FILE_ERRORS[check], 'error');
      return;
    }
    try {
      setFile({ name: chosen.name, type: chosen.type, size: chosen.size, dataUrl: await readAsDataUrl(chosen) });
    } catch (error) {
      console.warn('Could not read the chosen file', error);
    }
  };

  const send = async () => {
    if (waiting || (input.trim() === '' && file === null)) return;
    const typed = input;
    const attached = file;
    const question = questionWithFile(typed, attached?.name ?? null, attached === null ? '' : dataUrlText(attached.dataUrl));
    const mine: GuideMessage = { id: randomId(), sender: 'user', text: typed };
    if (attached !== null) mine.attachment = { name: attached.name, type: attached.type, dataUrl: attached.dataUrl };
    update((current) => [...current, mine]);
    setInput('');
    setFile(null);
    setWaiting(true);
    let reply: GuideMessage;
    try {
      const answer = await getChatbotResponse(
        { id: idea.id, title: idea.title, overview: idea.overview ?? '', progressPercentage: idea.progressPercentage ?? 0 },
        tasks.map((task) => ({ description: task.description, status: task.status, assigneeIds: task.assigneeIds ?? [] })),
        teamMembers.map((member) => ({ id: member.id, displayName: member.displayName })),
        question,
      );
      reply = { id: randomId(), sender: 'ai', text: answer.text };
      if (answer.suggestedTasks.length > 0) reply.suggestedTasks = answer.suggestedTasks;
    } catch {
      reply = { id: randomId(), sender: 'ai', text: 'Sorry, I encountered an error. Please try again.' };
    }
    update((current) => [...current, reply]);
    setWaiting(false);
  };

  const handle = (message: GuideMessage, approve: boolean) => {
    if (approve) {
      const suggested = message.suggestedTasks ?? [];
      suggested.forEach((task) => onAddTask(task));
      addToast(`${suggested.length} task(s) added to the 'To Do' column!`, 'success');
    } else {
      addToast('AI suggestions dismissed.', 'info');
    }
    update((current) => current.map((entry) => (entry.id === message.id ? { ...entry, areSuggestionsHandled: true } : entry)));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      void send();
    }
  };

  return (
    <section aria-label="AI Guide" className="rounded-2xl bg-white p-5 shadow dark:bg-slate-800">
      <h3 className="text-lg font-semibold text-slate-800 dark:text-slate-100">AI Guide: Ruvi</h3>
      <p className="mt-1 text-sm text-slate-600 dark:text-slate-300">
        Use Ruvi to turn vague project energy into concrete next steps, scoped tasks, and cleaner team decisions.
      </p>
      <div className="mt-3 flex flex-wrap gap-2">
        {STARTER_QUESTIONS.map((question) => (
          <button
            key={question}
            type="button"
            onClick={() => setInput(question)}
            className="rounded-full border border-cyan-300 px-3 py-1 text-xs font-medium text-cyan-800 hover:bg-cyan-50 dark:border-cyan-700 dark:text-cyan-200 dark:hover:bg-cyan-950"
          >
            {question}
          </button>
        ))}
      </div>

      <div ref={scroller} className="mt-4 h-72 space-y-3 overflow-y-auto rounded-xl bg-slate-50 p-3 dark:bg-slate-900/60" data-testid="guide-messages">
        {messages.map((message) => (
          <div key={message.id} className={`flex ${message.sender === 'user' ? 'justify-end' : 'justify-start'}`}>
            <div
              className={`max-w-[85%] rounded-2xl px-4 py-2 text-sm ${
                message.sender === 'user' ? 'bg-blue-600 text-white' : 'bg-slate-200 text-slate-900 dark:bg-slate-700 dark:text-slate-100'
              }`}
              data-sender={message.sender}
            >
              {message.sender === 'user' ? <p className="break-words whitespace-pre-wrap">{message.text}</p> : <AnswerText text={message.text} />}
              {message.attachment !== undefined && (
                <a
                  href={message.attachment.dataUrl.startsWith('data:') ? message.attachment.dataUrl : undefined}
                  download={message.attachment.name}
                  className="mt-2 flex items-center gap-2 rounded-lg bg-black/10 px-2 py-1 text-xs underline"
                >
                  <span aria-hidden="true">📎</span>
                  <span className="truncate">{message.attachment.name}</span>
                  <span className="ml-auto font-semibold">Download</span>
                </a>
              )}
              {message.sender === 'ai' && (message.suggestedTasks ?? []).length > 0 && (
                <Suggestions message={message} canApprove={canApproveTasks} onApprove={() => handle(message, true)} onReject={() => handle(message, false)} />
              )}
            </div>
          </div>
        ))}
        {waiting && (
          <div className="flex justify-start" aria-label="Ruvi is answering">
            <div className="flex gap-1 rounded-2xl bg-slate-200 px-4 py-3 dark:bg-slate-700">
              {[0, 150, 300].map((delay) => (
                <span key={delay} className="h-2 w-2 animate-pulse rounded-full bg-slate-500 dark:bg-slate-300" style={{ animationDelay: `${delay}ms` }} />
              ))}
            </div>
          </div>
        )}
      </div>

      {file !== null && (
        <div className="mt-3 flex items-center gap-2 rounded-lg bg-slate-100 px-3 py-2 text-sm text-slate-700 dark:bg-slate-700 dark:text-slate-100">
          <span aria-hidden="true">📎</span>
          <span className="truncate">{file.name}</span>
          <span className="text-xs text-slate-500 dark:text-slate-300">{`(${sizeInKb(file.size)})`}</span>
          <button type="button" title="Remove attachment" aria-label="Remove attachment" onClick={() => setFile(null)} className="ml-auto rounded px-1 hover:bg-slate-200 dark:hover:bg-slate-600">
            ✕
          </button>
        </div>
      )}

      <div className="mt-3 flex gap-2">
        <input ref={picker} type="file" accept={FILE_PICKER_ACCEPT} className="hidden" data-testid="guide-file" onChange={(event) => void attach(event.target.files?.[0])} />
        <button
          type="button"
          title="Attach file (Word, PDF, TXT, etc.)"
          aria-label="Attach file (Word, PDF, TXT, etc.)"
          onClick={() => picker.current?.click()}
          className="rounded-lg border border-slate-300 px-3 text-lg hover:bg-slate-100 dark:border-slate-600 dark:hover:bg-slate-700"
        >
          📎
        </button>
        <input
          value={input}
          onChange={(event) => setInput(event.target.value)}
          onKeyDown={onKeyDown}
          aria-label="Message Ruvi"
          placeholder={file === null ? 'Ask for next steps, risks, or a cleaner task breakdown...' : `Message with ${file.name}...`}
          className="min-w-0 flex-1 rounded-lg border border-slate-300 bg-white px-3 py-2 text-sm text-slate-900 focus:border-cyan-500 focus:outline-none dark:border-slate-600 dark:bg-slate-900 dark:text-slate-100"
        />
        <button
          type="button"
          onClick={() => void send()}
          disabled={waiting || (input.trim() === '' && file === null)}
          className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:cursor-not-allowed disabled:opacity-50"
        >
          Send
        </button>
      </div>
    </section>
  );
}
