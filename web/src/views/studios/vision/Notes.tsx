/**
 * The studio's board of coloured notes. The list lives in the plan's working copy (every change
 * goes to `onChange`) and, per user and idea, in local storage; a user without local notes starts
 * from the notes saved in the plan. Locked, the board only displays.
 */
import { useEffect, useRef, useState } from 'react';
import { randomId } from '../../../core/utils/randomId';
import { loadNotes, NOTE_COLOURS, notesFrom, saveNotes, type Note, type NoteColour } from './notesStorage';

export interface NotesProps {
  notes: unknown;
  onChange: (notes: Note[]) => void;
  isLocked: boolean;
  ideaId: string;
  userId: string;
}

const FIELD = 'w-full bg-transparent text-slate-900 outline-none placeholder:text-slate-400 dark:text-white';

function Composer({ onCreate }: { onCreate: (title: string, content: string) => void }) {
  const [expanded, setExpanded] = useState(false);
  const [title, setTitle] = useState('');
  const [content, setContent] = useState('');
  const box = useRef<HTMLDivElement>(null);
  const close = () => {
    if (title.trim() !== '' || content.trim() !== '') onCreate(title.trim(), content.trim());
    setTitle('');
    setContent('');
    setExpanded(false);
  };
  const latestClose = useRef(close);
  latestClose.current = close;
  useEffect(() => {
    if (!expanded) return;
    const onPress = (event: MouseEvent) => {
      if (box.current !== null && !box.current.contains(event.target as Node)) latestClose.current();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [expanded]);
  return (
    <div ref={box} className="mx-auto max-w-xl rounded-xl border border-slate-200 bg-white p-3 shadow dark:border-slate-600 dark:bg-slate-800">
      {expanded && <input aria-label="Title" placeholder="Title" value={title} onChange={(event) => setTitle(event.target.value)} className={`${FIELD} mb-2 font-semibold`} />}
      <textarea
        aria-label="Take a note..."
        placeholder="Take a note..."
        rows={expanded ? 4 : 1}
        value={content}
        onFocus={() => setExpanded(true)}
        onChange={(event) => setContent(event.target.value)}
        className={`${FIELD} resize-none`}
      />
      {expanded && (
        <div className="flex justify-end">
          <button type="button" onClick={close} className="rounded-lg px-3 py-1 text-sm font-semibold text-slate-700 hover:bg-slate-100 dark:text-slate-200 dark:hover:bg-slate-700">
            Close
          </button>
        </div>
      )}
    </div>
  );
}

function NoteEditor({ note, onClose }: { note: Note; onClose: (title: string, content: string) => void }) {
  const [title, setTitle] = useState(note.title);
  const [content, setContent] = useState(note.content);
  const close = () => onClose(title, content);
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center p-4">
      <div className="absolute inset-0 bg-black/50" aria-hidden="true" data-testid="note-editor-backdrop" onClick={close} />
      <div
        role="dialog"
        aria-label="Edit note"
        onKeyDown={(event) => {
          if (event.key === 'Escape') close();
        }}
        className={`relative w-full max-w-lg rounded-xl p-4 shadow-xl ${note.color}`}
      >
        <input aria-label="Title" placeholder="Title" value={title} onChange={(event) => setTitle(event.target.value)} className={`${FIELD} mb-2 text-lg font-semibold`} />
        <textarea aria-label="Take a note..." placeholder="Take a note..." autoFocus rows={6} value={content} onChange={(event) => setContent(event.target.value)} className={`${FIELD} resize-none`} />
        <div className="flex justify-end">
          <button type="button" onClick={close} className="rounded-lg px-3 py-1 text-sm font-semibold text-slate-800 hover:bg-black/10 dark:text-slate-100">
            Done
          </button>
        </div>
      </div>
    </div>
  );
}

function NoteCard({ note, isLocked, onOpen, onColour, onDelete }: { note: Note; isLocked: boolean; onOpen: () => void; onColour: (colour: NoteColour) => void; onDelete: () => void }) {
  const [palette, setPalette] = useState(false);
  return (
    <li
      className={`group relative mb-4 break-inside-avoid rounded-xl border border-slate-200 p-4 shadow-sm dark:border-slate-600 ${note.color} ${isLocked ? '' : 'cursor-pointer'}`}
      onClick={isLocked ? undefined : onOpen}
      onMouseLeave={() => setPalette(false)}
    >
      {note.title !== '' && <h3 className="font-bold text-slate-900 dark:text-white">{note.title}</h3>}
      <p className="whitespace-pre-line text-slate-800 dark:text-slate-100">{note.content}</p>
      {!isLocked && (
        <div className="mt-2 flex gap-1 opacity-0 group-hover:opacity-100 focus-within:opacity-100" onClick={(event) => event.stopPropagation()}>
          <button type="button" title="Change color" aria-label="Change color" onClick={() => setPalette((open) => !open)} className="rounded px-1 hover:bg-black/10">
            🎨
          </button>
          <button type="button" title="Delete note" aria-label="Delete note" onClick={onDelete} className="rounded px-1 hover:bg-black/10">
            🗑️
          </button>
          {palette && (
            <span className="flex items-center gap-1">
              {NOTE_COLOURS.map((colour) => (
                <button
                  key={colour.name}
                  type="button"
                  aria-label={`Colour ${colour.name}`}
                  onClick={() => onColour(colour.value)}
                  className={`h-5 w-5 rounded-full border border-slate-400 ${colour.value}`}
                />
              ))}
            </span>
          )}
        </div>
      )}
    </li>
  );
}

export function Notes({ notes: planNotes, onChange, isLocked, ideaId, userId }: NotesProps) {
  const [notes, setNotes] = useState<Note[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [openId, setOpenId] = useState<string | null>(null);
  const seeded = useRef(false);

  useEffect(() => {
    setNotes(loadNotes(userId, ideaId));
    setLoaded(true);
    seeded.current = false;
  }, [userId, ideaId]);

  // Once per opening: a user with no local notes starts from the notes saved in the plan.
  useEffect(() => {
    if (!loaded || seeded.current) return;
    seeded.current = true;
    const fromPlan = notesFrom(planNotes);
    if (notes.length === 0 && fromPlan.length > 0) {
      setNotes(fromPlan);
      saveNotes(userId, ideaId, fromPlan);
    }
  }, [loaded, notes.length, planNotes, userId, ideaId]);

  const update = (next: Note[]) => {
    setNotes(next);
    onChange(next);
    saveNotes(userId, ideaId, next);
  };
  const edit = (id: string, change: Partial<Note>) => update(notes.map((note) => (note.id === id ? { ...note, ...change, updatedAt: Date.now() } : note)));

  const shown = [...notes].sort((a, b) => b.updatedAt - a.updatedAt);
  const open = notes.find((note) => note.id === openId);
  return (
    <section>
      <h2 className="text-xl font-bold text-slate-900 dark:text-white">Notes</h2>
      <p className="mt-1 text-sm text-slate-600 dark:text-slate-300">A private space for loose thoughts, questions and ideas before they belong in the plan.</p>
      {!isLocked && (
        <div className="mt-4">
          <Composer
            onCreate={(title, content) => {
              const now = Date.now();
              update([{ id: randomId(), title, content, color: NOTE_COLOURS[0].value, createdAt: now, updatedAt: now }, ...notes]);
            }}
          />
        </div>
      )}
      <ul aria-label="Notes" className="mt-6 columns-1 gap-4 sm:columns-2 lg:columns-3">
        {shown.map((note) => (
          <NoteCard
            key={note.id}
            note={note}
            isLocked={isLocked}
            onOpen={() => setOpenId(note.id)}
            onColour={(color) => edit(note.id, { color })}
            onDelete={() => update(notes.filter((other) => other.id !== note.id))}
          />
        ))}
      </ul>
      {open !== undefined && !isLocked && (
        <NoteEditor
          note={open}
          onClose={(title, content) => {
            setOpenId(null);
            edit(open.id, { title, content });
          }}
        />
      )}
    </section>
  );
}
