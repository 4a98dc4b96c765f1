/** The invitation to join the idea's team, with its answers. */
export interface InvitationBoxProps {
  creatorName: string;
  onAccept: () => void;
  onDecline: () => void;
}

export function InvitationBox({ creatorName, onAccept, onDecline }: InvitationBoxProps) {
  return (
    <section className="rounded-2xl border-l-4 border-cyan-500 bg-cyan-50 p-5 shadow dark:bg-cyan-950">
      <h2 className="text-lg font-bold text-cyan-900 dark:text-cyan-100">You're Invited!</h2>
      <p className="mt-1 text-sm text-cyan-800 dark:text-cyan-200">{`${creatorName} has invited you to join this idea.`}</p>
      <div className="mt-3 flex gap-2">
        <button type="button" onClick={onAccept} className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-semibold text-white hover:bg-cyan-700">
          Accept
        </button>
        <button type="button" onClick={onDecline} className="rounded-lg bg-slate-200 px-4 py-2 text-sm font-semibold text-slate-800 hover:bg-slate-300 dark:bg-slate-700 dark:text-slate-100">
          Decline
        </button>
      </div>
    </section>
  );
}
