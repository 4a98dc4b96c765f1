import { useEffect, useState, type KeyboardEvent } from 'react';
import { ErrorLine } from './ErrorLine';
import { LimitNotice } from './LimitNotice';

const PLACEHOLDERS = [
  'A tool that helps factories predict machine failure',
  'A community for indie builders to collaborate',
  'An app that simplifies college placements',
  'A platform connecting local farmers to restaurants',
  'An AI tutor that adapts to each student',
];
const PLACEHOLDER_PERIOD_MS = 3500;

export interface QuickStartProps {
  text: string;
  onTextChange: (text: string) => void;
  onSubmit: () => void;
  onUseFullForm: () => void;
  busy: boolean;
  atLimit: boolean;
  activeCount: number;
  error: string;
}

/** One sentence is enough to place an idea in the city. */
export function QuickStart({ text, onTextChange, onSubmit, onUseFullForm, busy, atLimit, activeCount, error }: QuickStartProps) {
  const [placeholder, setPlaceholder] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setPlaceholder((index) => (index + 1) % PLACEHOLDERS.length), PLACEHOLDER_PERIOD_MS);
    return () => clearInterval(timer);
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      onSubmit();
    }
  };

  return (
    <section className="mx-auto max-w-2xl space-y-5 rounded-2xl bg-white p-8 shadow-lg dark:bg-gray-800">
      <header>
        <h1 className="text-3xl font-bold text-gray-900 dark:text-white">Start an Idea</h1>
        <p className="mt-2 text-gray-600 dark:text-gray-300">Ideas don't need to be perfect to exist. Even a rough thought is enough.</p>
      </header>
      {atLimit && <LimitNotice count={activeCount} advice="Archive an existing idea to free up a slot." />}
      <label className="block">
        <span className="mb-2 block font-semibold text-gray-800 dark:text-gray-100">What are you thinking of building?</span>
        <textarea
          rows={3}
          value={text}
          placeholder={PLACEHOLDERS[placeholder]}
          onChange={(event) => onTextChange(event.target.value)}
          onKeyDown={onKeyDown}
          className="w-full rounded-lg border border-gray-300 p-3 text-gray-900 focus:border-cyan-500 focus:outline-none dark:border-gray-600 dark:bg-gray-700 dark:text-white"
        />
      </label>
      <p className="text-sm text-gray-500 dark:text-gray-400">You can refine this later. Press Enter to create.</p>
      <ErrorLine message={error} />
      <button
        type="button"
        onClick={onSubmit}
        disabled={busy || atLimit || text.trim() === ''}
        className="w-full rounded-lg bg-cyan-600 px-4 py-3 font-semibold text-white transition hover:bg-cyan-700 disabled:cursor-not-allowed disabled:opacity-50"
      >
        {busy ? 'Placing in the city...' : 'Place this idea in the city'}
      </button>
      <button type="button" onClick={onUseFullForm} className="block w-full text-center text-sm font-medium text-cyan-600 hover:underline dark:text-cyan-400">
        Want to add more detail first? Use the full form
      </button>
    </section>
  );
}
