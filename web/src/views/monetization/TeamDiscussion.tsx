/** The pathways discussion: a comment box for signed-in viewers and the comments, oldest first. */
import { useState } from 'react';
import { resolveAvatarUrl } from '../../core/avatarUrl';
import type { FinancialComment } from '../../core/types/financials';
import { CARD, FIELD, HEADING, PRIMARY } from './hubStyles';

export function TeamDiscussion({ comments, onAdd }: { comments: FinancialComment[]; onAdd: (content: string) => Promise<boolean> }) {
  const [draft, setDraft] = useState('');
  const [sending, setSending] = useState(false);
  const submit = async () => {
    const content = draft.trim();
    if (content === '') return;
    setSending(true);
    if (await onAdd(content)) setDraft('');
    setSending(false);
  };
  return (
    <section className={`${CARD} p-5`} aria-label="Team Discussion">
      <h2 className={HEADING}>Team Discussion</h2>
      <textarea
        className={`${FIELD} mt-3`}
        rows={3}
        value={draft}
        placeholder="Share your thoughts on monetization pathways..."
        onChange={(event) => setDraft(event.target.value)}
      />
      <div className="mt-2 flex justify-end">
        <button type="button" className={PRIMARY} disabled={draft.trim() === '' || sending} onClick={() => void submit()}>
          Add Comment
        </button>
      </div>
      {comments.length === 0 ? (
        <p className="mt-4 text-sm text-slate-500 dark:text-slate-400">No comments yet. Start the discussion!</p>
      ) : (
        <ul className="mt-4 space-y-3">
          {comments.map((comment) => (
            <li key={comment.id} className="flex gap-3" data-testid="pathway-comment">
              {comment.userAvatarUrl ? (
                <img src={resolveAvatarUrl(comment.userAvatarUrl)} alt="" className="h-8 w-8 shrink-0 rounded-full bg-slate-200" />
              ) : (
                <span aria-hidden="true" className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-slate-200 text-xs font-semibold text-slate-700 dark:bg-slate-600 dark:text-slate-100">
                  {(comment.userName || '?').slice(0, 1).toUpperCase()}
                </span>
              )}
              <div className="min-w-0 flex-1">
                <p className="text-sm">
                  <span className="font-semibold text-slate-800 dark:text-slate-100">{comment.userName}</span>
                  <span className="ml-2 text-xs text-slate-500 dark:text-slate-400">{new Date(comment.createdAt).toLocaleString()}</span>
                </p>
                <p className="mt-0.5 text-sm break-words whitespace-pre-wrap text-slate-700 dark:text-slate-200">{comment.content}</p>
              </div>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
