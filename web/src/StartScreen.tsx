import { useState } from 'react';

// Heights (percent of the skyline band) of the 13 faint buildings along the bottom.
const SKYLINE = [35, 55, 40, 70, 45, 85, 60, 75, 50, 90, 40, 65, 30];
const DOT_DELAYS_S = [0, 0.2, 0.4];

/** Shown until the first sign-in state is known. */
export function StartScreen() {
  const [iconFailed, setIconFailed] = useState(false);
  return (
    <main className="relative flex min-h-screen flex-col items-center justify-center overflow-hidden bg-linear-to-br from-cyan-50 via-sky-50 to-cyan-100 px-6 text-center dark:from-gray-900 dark:via-gray-900 dark:to-gray-800">
      <div aria-hidden="true" className="absolute inset-x-0 bottom-0 flex h-40 items-end justify-center gap-2 opacity-10">
        {SKYLINE.map((height, index) => (
          <div key={index} className="w-10 rounded-t-sm bg-cyan-900 dark:bg-cyan-200" style={{ height: `${height}%` }} />
        ))}
      </div>
      <div className="relative mb-8 flex h-36 w-36 items-center justify-center">
        <div aria-hidden="true" className="animate-spin-slow absolute inset-0 rounded-full border-2 border-dashed border-cyan-400/60" />
        {!iconFailed && (
          <img
            src="/icons/android-launchericon-192-192.png"
            alt=""
            width={96}
            height={96}
            onError={() => setIconFailed(true)}
            className="h-24 w-24 animate-pulse rounded-3xl shadow-lg shadow-cyan-500/20"
          />
        )}
      </div>
      <h1 className="relative text-5xl font-semibold tracking-tight text-gray-900 sm:text-6xl dark:text-white">Quillmere</h1>
      <p className="relative mt-5 text-lg font-light text-gray-600 dark:text-gray-300">Entering the city of ideas...</p>
      <div aria-hidden="true" className="relative mt-6 flex gap-2">
        {DOT_DELAYS_S.map((delay) => (
          <span key={delay} className="h-2.5 w-2.5 animate-bounce rounded-full bg-cyan-500" style={{ animationDelay: `${delay}s` }} />
        ))}
      </div>
      <div aria-hidden="true" className="absolute inset-x-0 bottom-0 h-1 bg-cyan-100 dark:bg-gray-700">
        <div className="animate-startup-progress h-full bg-cyan-500" />
      </div>
    </main>
  );
}
