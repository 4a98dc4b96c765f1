export function LoadMoreButton({ label, busy, onClick }: { label: string; busy: boolean; onClick: () => void }) {
  return (
    <div className="mt-8 text-center">
      <button
        type="button"
        onClick={onClick}
        disabled={busy}
        className="rounded-lg bg-cyan-600 px-6 py-2 font-medium text-white hover:bg-cyan-700 disabled:opacity-50"
      >
        {busy ? 'Loading...' : label}
      </button>
    </div>
  );
}

export function StatusLine({ text }: { text: string }) {
  return <p className="py-10 text-center text-gray-500 dark:text-gray-400">{text}</p>;
}
