import { useState } from 'react';

export interface KeyQuestion {
  id: string;
  category: string;
  question: string;
}

/** The fixed questions that challenge an idea's assumptions; answers are keyed by `id`. */
export const KEY_QUESTIONS: readonly KeyQuestion[] = [
  {
    id: 'q1',
    category: 'Vision & Impact',
    question: 'If this idea is wildly successful in 5 years, what does the world look like? How is it better?',
  },
  {
    id: 'q2',
    category: 'User & Problem',
    question: 'Describe your ideal first customer. What is their biggest pain point today that your idea solves?',
  },
  {
    id: 'q3',
    category: 'Value Proposition',
    question: 'What is the single most important feature or benefit? Why will people be unable to live without it?',
  },
  {
    id: 'q4',
    category: 'Execution & Risks',
    question: 'What is the biggest risk or obstacle you foresee, and what is one small step you can take to de-risk it?',
  },
];

function QuestionCard({
  entry,
  answer,
  onAnswer,
  isLocked,
}: {
  entry: KeyQuestion;
  answer: string;
  onAnswer: (text: string) => void;
  isLocked: boolean;
}) {
  const [isOpen, setIsOpen] = useState(false);
  const answerId = `key-question-${entry.id}`;
  return (
    <li className="rounded-lg border border-gray-200 bg-white dark:border-gray-700 dark:bg-gray-800">
      <button
        type="button"
        aria-expanded={isOpen}
        aria-controls={answerId}
        onClick={() => setIsOpen((open) => !open)}
        className="flex w-full items-start justify-between gap-3 p-4 text-left"
      >
        <span>
          <span className="block text-xs font-semibold tracking-wide text-cyan-600 uppercase dark:text-cyan-400">{entry.category}</span>
          <span className="mt-1 block text-sm font-medium text-gray-900 dark:text-white">{entry.question}</span>
        </span>
        <span aria-hidden="true" className="text-gray-400">
          {isOpen ? '−' : '+'}
        </span>
      </button>
      {isOpen && (
        <div className="px-4 pb-4">
          <textarea
            id={answerId}
            aria-label={entry.question}
            rows={5}
            value={answer}
            disabled={isLocked}
            onChange={(event) => onAnswer(event.target.value)}
            placeholder="Your answer here..."
            className="w-full rounded-lg border border-gray-300 p-2 text-sm disabled:opacity-60 dark:border-gray-600 dark:bg-gray-700 dark:text-white"
          />
        </div>
      )}
    </li>
  );
}

/** The key-questions panel; every keystroke hands the whole answer map to `onChange`, which saves it. */
export function KeyQuestions({
  content,
  onChange,
  isLocked,
}: {
  content: Record<string, string>;
  onChange: (next: Record<string, string>) => void;
  isLocked: boolean;
}) {
  return (
    <section>
      <h2 className="text-xl font-bold text-gray-900 dark:text-white">Key Questions</h2>
      <p className="mt-1 text-sm text-gray-600 dark:text-gray-300">
        Challenge your assumptions and strengthen your concept by answering these fundamental questions. Your answers are saved
        automatically.
      </p>
      <ul className="mt-4 space-y-3">
        {KEY_QUESTIONS.map((entry) => (
          <QuestionCard
            key={entry.id}
            entry={entry}
            answer={content[entry.id] ?? ''}
            isLocked={isLocked}
            onAnswer={(text) => onChange({ ...content, [entry.id]: text })}
          />
        ))}
      </ul>
    </section>
  );
}
