/** A settings save button that reads "Saving..." while its write runs. */
export function SaveButton({ label, isSaving, disabled = false, onClick }: { label: string; isSaving: boolean; disabled?: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      disabled={disabled || isSaving}
      onClick={onClick}
      className="mt-3 rounded-lg bg-cyan-600 px-4 py-2 text-sm font-medium text-white hover:bg-cyan-700 disabled:opacity-50"
    >
      {isSaving ? 'Saving...' : label}
    </button>
  );
}
