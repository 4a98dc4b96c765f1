import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { reportError } from '../../core/errorReporting';
import { UserRole } from '../../core/types/user';

interface RoleCard {
  role: UserRole;
  title: string;
  text: string;
  icon: string;
  /** Where the view goes on choosing. */
  next: string;
}

const ROLE_CARDS: readonly RoleCard[] = [
  {
    role: UserRole.IC,
    title: 'Join as an Idea Contributor',
    text: 'Bring your visions to life. Build your ideas from the ground up, gather a team, and create something revolutionary.',
    icon: '💡',
    next: '/',
  },
  {
    role: UserRole.Executor,
    title: 'Join as an Executor',
    text: 'Lend your skills to groundbreaking projects. Find ideas that inspire you and become a key part of their execution and success.',
    icon: '🛠️',
    next: '/executor-onboarding',
  },
];

export const ROLE_SAVE_FAILED = 'Your role could not be saved. Please try again.';

export default function RoleSelectionPage() {
  const { currentUser, setRole } = useAuth();
  const navigate = useNavigate();
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  const choose = async (card: RoleCard) => {
    setSaving(true);
    setError('');
    try {
      // Waits for the role: the guarded executor onboarding would send a user without one straight back here.
      await setRole(card.role);
      navigate(card.next);
    } catch (failure) {
      reportError(failure, { component: 'RoleSelectionPage', function: 'handleRoleSelection', context: { role: card.role } });
      setError(ROLE_SAVE_FAILED);
      setSaving(false);
    }
  };

  return (
    <div className="mx-auto max-w-4xl px-4 py-12 text-center">
      <h1 className="text-3xl font-bold text-gray-900 sm:text-4xl dark:text-white">
        Welcome, {currentUser?.displayName ?? ''}!
      </h1>
      <p className="mt-3 text-lg text-gray-600 dark:text-gray-300">How will you shape the future today?</p>
      {error !== '' && (
        <p role="alert" className="mt-6 text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
      <div className="mt-10 grid gap-6 md:grid-cols-2">
        {ROLE_CARDS.map((card) => (
          <button
            key={card.role}
            type="button"
            onClick={() => void choose(card)}
            disabled={saving}
            className="group flex flex-col items-center rounded-2xl bg-white p-8 text-center shadow-lg ring-1 ring-black/5 transition hover:-translate-y-1 hover:shadow-xl hover:ring-cyan-400 focus:ring-2 focus:ring-cyan-500 focus:outline-none disabled:cursor-wait disabled:opacity-70 dark:bg-gray-800 dark:ring-white/10"
          >
            <span aria-hidden="true" className="text-5xl">
              {card.icon}
            </span>
            <span className="mt-4 text-xl font-semibold text-gray-900 group-hover:text-cyan-600 dark:text-white">
              {card.title}
            </span>
            <span className="mt-3 text-sm text-gray-600 dark:text-gray-300">{card.text}</span>
          </button>
        ))}
      </div>
    </div>
  );
}
