/** The composer's emoji button and its grid of twenty; a press anywhere else closes the grid. */
import { useEffect, useRef, useState } from 'react';

export const CHAT_EMOJI = ['😀', '😂', '😍', '🤔', '👍', '👎', '❤️', '🔥', '🎉', '✅', '❌', '⚠️', '💡', '🚀', '🎯', '💪', '🙌', '👏', '😊', '😎'];

export function EmojiPicker({ onPick }: { onPick: (emoji: string) => void }) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return undefined;
    const closeOutside = (event: MouseEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, [open]);

  return (
    <div ref={box} className="relative">
      <button
        type="button"
        title="Add emoji"
        aria-label="Add emoji"
        aria-expanded={open}
        className="rounded-lg px-2 py-2 text-slate-500 hover:bg-slate-100 dark:hover:bg-slate-700"
        // Keeps the caret where it was in the text field.
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => setOpen((shown) => !shown)}
      >
        😀
      </button>
      {open && (
        <div role="dialog" aria-label="Emoji" className="absolute bottom-full left-0 z-20 mb-1 w-56 rounded-lg bg-white p-2 shadow-lg ring-1 ring-black/5 dark:bg-slate-700 dark:ring-white/10">
          <div className="grid grid-cols-5 gap-1">
            {CHAT_EMOJI.map((emoji) => (
              <button
                key={emoji}
                type="button"
                aria-label={emoji}
                className="rounded p-1 text-xl hover:bg-slate-100 dark:hover:bg-slate-600"
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => {
                  onPick(emoji);
                  setOpen(false);
                }}
              >
                {emoji}
              </button>
            ))}
          </div>
          <p className="mt-2 text-center text-xs text-slate-500 dark:text-slate-300">Tip: You can also type emojis directly</p>
        </div>
      )}
    </div>
  );
}
