/** Shown until the application frame and its routes arrive. */
export function StartScreen() {
  return (
    <main className="flex min-h-screen flex-col items-center justify-center bg-linear-to-b from-cyan-50 to-white px-6 text-center">
      <img
        src="/icons/android-launchericon-192-192.png"
        alt=""
        width={96}
        height={96}
        className="mb-8 h-24 w-24 rounded-3xl shadow-lg shadow-cyan-500/20"
      />
      <h1 className="text-5xl font-semibold tracking-tight text-slate-900 sm:text-6xl">Quillmere</h1>
      <div aria-hidden="true" className="mt-5 h-1 w-16 rounded-full bg-brand" />
      <p className="mt-5 text-lg font-light text-slate-600 sm:text-xl">Do what you love.</p>
    </main>
  );
}
