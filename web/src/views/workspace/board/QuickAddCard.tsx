import { useState } from 'react';
import { CloseIcon } from '../../frame/icons';
import { PlusIcon } from './boardIcons';

export interface QuickAddCardProps {
  onAdd: (title: string) => void;
}

/** The one-line task creator at the foot of the To Do column. */
export function QuickAddCard({ onAdd }: QuickAddCardProps) {
  const [isOpen, setIsOpen] = useState(false);
  const [text, setText] = useState('');

  if (!isOpen) {
    return (
      <button
        type="button"
        onClick={() => setIsOpen(true)}
        className="mt-2 flex w-full items-center gap-1 rounded-lg px-2 py-2 text-left text-sm text-gray-500 hover:bg-gray-200 hover:text-gray-800 dark:text-gray-400 dark:hover:bg-slate-800 dark:hover:text-gray-100"
      >
        + Add a card
      </button>
    );
  }

  const add = () => {
    const title = text.trim();
    if (title === '') return;
    onAdd(title);
    setText('');
    setIsOpen(false);
  };

  return (
    <div className="mt-2">
      <textarea
        autoFocus
        rows={3}
        value={text}
        onChange={(event) => setText(event.target.value)}
        placeholder="Enter a title for this card..."
        aria-label="New card title"
        className="w-full resize-none rounded-lg border border-gray-300 bg-white p-2 text-sm text-gray-800 focus:border-cyan-500 focus:ring-1 focus:ring-cyan-500 focus:outline-none dark:border-slate-600 dark:bg-slate-800 dark:text-gray-100"
      />
      <div className="mt-2 flex items-center gap-2">
        <button
          type="button"
          onClick={add}
          className="flex items-center gap-1 rounded-lg bg-cyan-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-cyan-700"
        >
          <PlusIcon className="h-3.5 w-3.5" />
          Add card
        </button>
        <button
          type="button"
          onClick={() => {
            setText('');
            setIsOpen(false);
          }}
          aria-label="Close"
          className="rounded-lg p-1.5 text-gray-500 hover:bg-gray-200 hover:text-gray-800 dark:text-gray-400 dark:hover:bg-slate-700 dark:hover:text-gray-100"
        >
          <CloseIcon className="h-4 w-4" />
        </button>
      </div>
    </div>
  );
}
