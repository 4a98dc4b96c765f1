/** Tells the Idea Contributor that join requests or collaboration proposals wait for an answer. */
export function ActionRequiredBox({ onReview }: { onReview: () => void }) {
  return (
    <section className="rounded-2xl border-l-4 border-amber-500 bg-amber-50 p-5 shadow dark:bg-amber-950">
      <h2 className="text-lg font-bold text-amber-900 dark:text-amber-100">Action Required</h2>
      <p className="mt-1 text-sm text-amber-800 dark:text-amber-200">You have pending requests for this idea. Please review them.</p>
      <button type="button" onClick={onReview} className="mt-3 text-sm font-semibold text-amber-900 hover:underline dark:text-amber-100">
        Review Requests →
      </button>
    </section>
  );
}
