/**
 * The room guide: a small character that greets a user on their first visit to a room of an
 * idea, says what the room is for, gives the first steps and names the room to visit next. Once
 * dismissed ("Got it" or the cross) it stays away, and a floating help button calls it back in
 * the corner. Shows nothing without a signed-in user.
 */
import { useEffect, useId, useRef, useState } from 'react';
import { BOTTOM_BAR_VARIABLE } from '../../frame/useBottomBar';
import './guide.css';
import { guideFor } from './guideTexts';
import { recordDismissal, startGuide } from './guideVisits';

export interface AvatarGuideProps {
  /** "vision-studio", "research-lab", "team-workshop", "public-square", "monetization-hub"; others get the general guide. */
  roomType: string;
  ideaId: string;
  userId: string | null | undefined;
}

interface GuideView {
  open: boolean;
  dismissed: boolean;
  firstVisit: boolean;
}

const CLOSED: GuideView = { open: false, dismissed: false, firstVisit: false };

export function AvatarGuide({ roomType, ideaId, userId }: AvatarGuideProps) {
  const [view, setView] = useState<GuideView>(CLOSED);
  const headingId = useId();
  // The visit this view already answered: a repeated effect for the same visit (as the
  // development double run does) must not read its own "visited" mark as a second visit.
  const answered = useRef<string | null>(null);
  const visit = `${roomType}\n${ideaId}\n${userId ?? ''}`;

  useEffect(() => {
    if (answered.current === visit) return;
    answered.current = visit;
    const start = startGuide(localStorage, roomType, ideaId, userId);
    setView(
      start === 'first-visit'
        ? { open: true, dismissed: false, firstVisit: true }
        : start === 'help-button'
          ? { open: false, dismissed: true, firstVisit: false }
          : CLOSED,
    );
  }, [visit, roomType, ideaId, userId]);

  if (userId === null || userId === undefined || userId === '') return null;

  const dismiss = () => {
    setView({ open: false, dismissed: true, firstVisit: false });
    recordDismissal(localStorage, roomType, ideaId, userId);
  };

  if (!view.open) {
    if (!view.dismissed) return null;
    return (
      <button
        type="button"
        title="Show Room Guide"
        aria-label="Show Room Guide"
        onClick={() => setView({ open: true, dismissed: true, firstVisit: false })}
        // Above a bar fixed to the bottom edge, such as the "Now playing" bar.
        style={{ bottom: `calc(1.5rem + var(${BOTTOM_BAR_VARIABLE}, 0px))` }}
        className="fixed right-6 z-40 flex h-12 w-12 items-center justify-center rounded-full bg-gradient-to-br from-cyan-500 to-indigo-600 text-xl font-bold text-white shadow-lg hover:scale-105 focus:ring-4 focus:ring-cyan-300 focus:outline-none"
      >
        <span aria-hidden="true">?</span>
      </button>
    );
  }

  const guide = guideFor(roomType);
  const card = (
    <div
      role="dialog"
      aria-modal={view.firstVisit}
      aria-labelledby={headingId}
      className={`guide-slide-up max-h-[calc(100vh-2rem)] w-full overflow-y-auto rounded-2xl bg-white p-6 shadow-2xl dark:bg-slate-800 ${
        view.firstVisit ? 'max-w-[42rem]' : 'max-w-[27rem]'
      }`}
    >
      <div className="flex items-start gap-4">
        <span
          aria-hidden="true"
          className="flex h-12 w-12 shrink-0 items-center justify-center rounded-full bg-gradient-to-br from-cyan-500 to-indigo-600 text-xl font-bold text-white shadow"
        >
          {guide.emoji}
        </span>
        <div className="min-w-0 flex-1">
          <h2 id={headingId} className="font-bold text-slate-900 dark:text-white">
            {guide.name}
          </h2>
          <p className="text-slate-700 dark:text-slate-200">{guide.greeting}</p>
        </div>
        <button
          type="button"
          aria-label="Dismiss guide"
          onClick={dismiss}
          className="rounded-full p-1 text-xl leading-none text-slate-500 hover:bg-slate-100 hover:text-slate-800 dark:text-slate-400 dark:hover:bg-slate-700 dark:hover:text-white"
        >
          <span aria-hidden="true">×</span>
        </button>
      </div>
      {view.firstVisit && (
        <div className="mt-4 rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900 dark:border-amber-700 dark:bg-amber-950/60 dark:text-amber-100">
          <p className="font-semibold">First Time Here</p>
          <p className="mt-1">You do not need to understand everything on this page. Start with the first step below, then move in order.</p>
        </div>
      )}
      <div className="mt-4 rounded-lg bg-cyan-50 p-3 dark:bg-cyan-950/50">
        <h3 className="text-sm font-semibold text-cyan-900 dark:text-cyan-200">What This Room Is For</h3>
        <p className="mt-1 text-sm text-slate-700 dark:text-slate-200">{guide.purpose}</p>
      </div>
      <h3 className="mt-4 text-sm font-semibold text-slate-900 dark:text-white">Start Here</h3>
      <ol className="mt-2 space-y-2">
        {guide.firstSteps.map((step, index) => (
          <li key={step} className="flex gap-3 text-sm text-slate-700 dark:text-slate-200">
            <span
              aria-hidden="true"
              className="flex h-6 w-6 shrink-0 items-center justify-center rounded-full bg-indigo-100 text-xs font-bold text-indigo-800 dark:bg-indigo-900 dark:text-indigo-100"
            >
              {index + 1}
            </span>
            <span>{step}</span>
          </li>
        ))}
      </ol>
      <div className="mt-4 rounded-lg bg-indigo-50 p-3 dark:bg-indigo-950/50">
        <h3 className="text-sm font-semibold text-indigo-900 dark:text-indigo-200">Then Go To</h3>
        <p className="mt-1 text-sm text-slate-700 dark:text-slate-200">{guide.nextMove}</p>
      </div>
      <div className="mt-5 flex justify-end">
        <button
          type="button"
          onClick={dismiss}
          className="rounded-lg bg-cyan-600 px-5 py-2 text-sm font-semibold text-white hover:bg-cyan-700"
        >
          Got it
        </button>
      </div>
    </div>
  );

  return view.firstVisit ? (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-slate-900/50 p-4 backdrop-blur-sm">{card}</div>
  ) : (
    <div className="pointer-events-none fixed right-4 bottom-4 left-4 z-40 flex justify-end *:pointer-events-auto">{card}</div>
  );
}
