import type { Idea } from '../../../core/types/idea';

/** Title, stage and needed skills of one side of a proposed collaboration. */
export function IdeaSummary({ heading, idea }: { heading: string; idea: Pick<Idea, 'title' | 'progressStage' | 'skillsRequired'> }) {
  const skills = idea.skillsRequired ?? [];
  return (
    <section aria-label={heading} className="rounded-lg border border-gray-200 p-3 dark:border-gray-700">
      <h3 className="text-xs font-semibold tracking-wide text-gray-500 uppercase dark:text-gray-400">{heading}</h3>
      <p className="mt-1 font-semibold text-gray-900 dark:text-white">{idea.title}</p>
      <p className="text-sm text-gray-600 dark:text-gray-300">Stage: {idea.progressStage}</p>
      <p className="mt-2 text-sm font-medium text-gray-700 dark:text-gray-200">Skills Needed:</p>
      {skills.length === 0 ? (
        <p className="text-sm text-gray-500 dark:text-gray-400">None listed</p>
      ) : (
        <ul className="mt-1 flex flex-wrap gap-1">
          {skills.map((skill) => (
            <li key={skill} className="rounded-full bg-cyan-100 px-2 py-0.5 text-xs text-cyan-800 dark:bg-cyan-900/40 dark:text-cyan-200">
              {skill}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
