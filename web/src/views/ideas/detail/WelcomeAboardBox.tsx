/** Shown once after an executor's onboarding: what the new team member can do first. */
export function WelcomeAboardBox({ onClose }: { onClose: () => void }) {
  return (
    <section className="rounded-2xl border-l-4 border-emerald-500 bg-emerald-50 p-5 shadow dark:bg-emerald-950">
      <h2 className="text-lg font-bold text-emerald-900 dark:text-emerald-100">Welcome Aboard!</h2>
      <p className="mt-1 text-sm text-emerald-800 dark:text-emerald-200">You're officially part of the team. Here's what you can do:</p>
      <ul className="mt-2 list-disc pl-5 text-sm text-emerald-800 dark:text-emerald-200">
        <li>
          Review the <strong>Execution Plan</strong> below.
        </li>
        <li>
          Use the <strong>Team Discussion</strong> to chat with your team.
        </li>
        <li>
          Ask the <strong>AI Guide</strong> for suggestions.
        </li>
      </ul>
      <button type="button" onClick={onClose} className="mt-3 rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-700">
        Got it!
      </button>
    </section>
  );
}
