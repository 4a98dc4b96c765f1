/** Likes and dislikes with their counts; the viewer's own choice is highlighted. */
import type { VoteKind } from './ideaPageRules';

export interface EngagementBoxProps {
  likes: string[];
  dislikes: string[];
  uid: string;
  disabled: boolean;
  onVote: (kind: VoteKind) => void;
}

export function EngagementBox({ likes, dislikes, uid, disabled, onVote }: EngagementBoxProps) {
  const button = (kind: VoteKind, icon: string, list: string[], chosenClass: string) => {
    const chosen = uid !== '' && list.includes(uid);
    return (
      <button
        type="button"
        aria-label={kind === 'like' ? 'Like' : 'Dislike'}
        aria-pressed={chosen}
        disabled={disabled}
        onClick={() => onVote(kind)}
        className={`flex items-center gap-2 rounded-lg px-4 py-2 font-semibold transition disabled:cursor-not-allowed disabled:opacity-60 ${
          chosen ? chosenClass : 'bg-slate-100 text-slate-700 hover:bg-slate-200 dark:bg-slate-700 dark:text-slate-200'
        }`}
      >
        <span aria-hidden="true">{icon}</span>
        <span>{list.length}</span>
      </button>
    );
  };
  return (
    <div className="rounded-xl bg-white p-5 shadow dark:bg-slate-800">
      <h3 className="font-semibold text-slate-900 dark:text-white">Engagement</h3>
      <div className="mt-3 flex gap-3">
        {button('like', '👍', likes, 'bg-emerald-600 text-white')}
        {button('dislike', '👎', dislikes, 'bg-red-600 text-white')}
      </div>
    </div>
  );
}
