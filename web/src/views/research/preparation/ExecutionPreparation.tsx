/** The execution preparation tab: blueprint, roadmap, flowchart and MVP details from the report. */
import { useState } from 'react';
import type { AIReport, ExecutionBlueprint, ExecutionFlowchart, RoadmapStep } from '../../../core/types/aiReport';
import { featurePriorityTone, roadmapColour, shortIdeaId, stepNumber } from '../labRules';
import { blueprintSections } from './BlueprintSections';
import { BrandMark, Bullets, Chip, nonEmpty, Panel, SUBHEAD, TEXT } from './parts';

export interface BlueprintFacts {
  title: string;
  contributorName: string;
  /** The creation date in the viewer's locale. */
  date: string;
  ideaId: string;
}

function Blueprint({ blueprint, summary, facts }: { blueprint: ExecutionBlueprint; summary: string; facts: BlueprintFacts }) {
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const toggle = (id: string) =>
    setExpanded((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const rows: [string, string][] = [
    ['Goal', blueprint.goal],
    ['Timeline', blueprint.timeline],
    ['Complexity', blueprint.complexity],
    ['Budget Estimate', blueprint.budgetEstimate],
    ['Core Tools / Skills', blueprint.coreToolsSkills],
    ['Team Size', blueprint.teamSize],
  ];
  const factList: [string, string][] = [
    ['Idea Title', facts.title],
    ['Idea Contributor', facts.contributorName],
    ['Date', facts.date],
    ['Idea ID', shortIdeaId(facts.ideaId)],
  ];
  return (
    <Panel title="Execution Blueprint" mark>
      <dl className="grid grid-cols-2 gap-3 rounded-lg bg-gray-50 p-3 text-sm md:grid-cols-4 dark:bg-gray-900/40">
        {factList.map(([label, value]) => (
          <div key={label} className="min-w-0">
            <dt className="text-xs uppercase tracking-wide text-gray-500 dark:text-gray-400">{label}</dt>
            <dd className="break-words font-medium text-gray-900 dark:text-gray-100">{value}</dd>
          </div>
        ))}
      </dl>
      <div className="mt-5 grid gap-5 lg:grid-cols-3">
        <div className="space-y-4">
          <div>
            <h4 className={SUBHEAD}>Idea Summary</h4>
            <p className={`${TEXT} mt-1`}>{summary}</p>
          </div>
          <div>
            <h4 className={SUBHEAD}>Expected Deliverables</h4>
            <div className="mt-1">
              <Bullets items={nonEmpty(blueprint.expectedDeliverables) ? blueprint.expectedDeliverables : []} />
            </div>
          </div>
        </div>
        <div>
          <h4 className={SUBHEAD}>Key Execution Info</h4>
          <table className="mt-1 w-full text-left text-sm">
            <thead>
              <tr className="border-b border-gray-200 dark:border-gray-700">
                <th className="py-1 pr-2 font-semibold text-gray-900 dark:text-gray-100">Aspect</th>
                <th className="py-1 font-semibold text-gray-900 dark:text-gray-100">Details</th>
              </tr>
            </thead>
            <tbody>
              {rows.map(([aspect, details]) => (
                <tr key={aspect} className="border-b border-gray-100 align-top dark:border-gray-700/60">
                  <td className="py-1 pr-2 font-medium text-gray-700 dark:text-gray-300">{aspect}</td>
                  <td className="py-1 text-gray-700 dark:text-gray-300">{details}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        <div>
          <h4 className={SUBHEAD}>Scaling & Future Scope</h4>
          <p className={`${TEXT} mt-1`}>{blueprint.scalingPotential}</p>
        </div>
      </div>
      <div className="mt-5 space-y-2">
        {blueprintSections(blueprint).map((section) => {
          const open = expanded.has(section.id);
          return (
            <div key={section.id} className="rounded-lg border border-gray-200 dark:border-gray-700">
              <button
                type="button"
                aria-expanded={open}
                onClick={() => toggle(section.id)}
                className="flex w-full items-center justify-between px-4 py-3 text-left font-semibold text-gray-900 hover:bg-gray-50 dark:text-gray-100 dark:hover:bg-gray-700/50"
              >
                <span>
                  {section.icon} {section.title}
                </span>
                <span aria-hidden="true">{open ? '▲' : '▼'}</span>
              </button>
              {open && <div className="border-t border-gray-200 px-4 py-3 dark:border-gray-700">{section.content}</div>}
            </div>
          );
        })}
      </div>
    </Panel>
  );
}

const CIRCLE: Record<ReturnType<typeof roadmapColour>, string> = {
  blue: 'bg-blue-500',
  orange: 'bg-orange-500',
  green: 'bg-green-500',
  sky: 'bg-sky-500',
  indigo: 'bg-indigo-500',
  purple: 'bg-purple-500',
  pink: 'bg-pink-500',
};

function Roadmap({ steps }: { steps: readonly RoadmapStep[] }) {
  return (
    <Panel title="Execution Roadmap Step By Step" mark>
      <ol className="flex items-center overflow-x-auto pb-2" aria-label="Roadmap steps">
        {steps.map((_, index) => (
          <li key={index} className="flex items-center">
            {index > 0 && <span aria-hidden="true" className="h-1 w-8 bg-gray-300 dark:bg-gray-600" />}
            <span className={`flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-sm font-bold text-white ${CIRCLE[roadmapColour(index)]}`}>
              {stepNumber(index)}
            </span>
          </li>
        ))}
      </ol>
      <div className="mt-3 overflow-x-auto">
        <table className="w-full min-w-[32rem] text-left text-sm">
          <thead>
            <tr className="border-b-2 border-gray-300 dark:border-gray-600">
              <th className="p-2 font-semibold text-gray-900 dark:text-gray-100">Action / Task</th>
              <th className="p-2 font-semibold text-gray-900 dark:text-gray-100">Tools / Skills Needed</th>
              <th className="p-2 font-semibold text-gray-900 dark:text-gray-100">Expected Output / Deliverable</th>
            </tr>
          </thead>
          <tbody>
            {steps.map((step, index) => (
              <tr key={index} className="border-b border-gray-100 align-top dark:border-gray-700">
                <td className="p-2 text-gray-800 dark:text-gray-200">{step.action}</td>
                <td className="p-2 text-gray-700 dark:text-gray-300">{step.tools}</td>
                <td className="p-2 text-gray-700 dark:text-gray-300">{step.deliverable}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </Panel>
  );
}

export const FLOWCHART_BOXES: readonly { key: keyof ExecutionFlowchart; title: string }[] = [
  { key: 'ideaIntakeValidation', title: 'Idea Intake & Validation' },
  { key: 'planning', title: 'Planning Phase' },
  { key: 'development', title: 'Development Phase' },
  { key: 'testingValidation', title: 'Testing & Validation' },
  { key: 'launchScaling', title: 'Launch & Scaling' },
  { key: 'monitoringRewards', title: 'Monitoring & Rewards' },
];

function Flowchart({ flowchart }: { flowchart: ExecutionFlowchart }) {
  return (
    <Panel title="EXECUTION FLOWCHART" mark>
      <ol className="mx-auto flex max-w-2xl flex-col items-stretch">
        {FLOWCHART_BOXES.map((box, index) => (
          <li key={box.key} className="flex flex-col items-center">
            {index > 0 && (
              <span aria-hidden="true" className="my-1 text-2xl leading-none text-amber-500">
                ↓
              </span>
            )}
            <div className="w-full rounded-lg border-2 border-amber-300 bg-amber-50 p-3 dark:border-amber-700 dark:bg-amber-950/30">
              <p className="font-semibold text-gray-900 dark:text-gray-100">
                {index + 1}. {box.title}
              </p>
              <p className={`${TEXT} mt-1`}>{flowchart[box.key]}</p>
            </div>
          </li>
        ))}
      </ol>
    </Panel>
  );
}

function MvpDetails({ mvp }: { mvp: AIReport['mvpDetails'] }) {
  return (
    <section className="rounded-xl bg-white p-5 shadow-sm dark:bg-gray-800">
      <h3 className="text-xl font-bold text-gray-900 dark:text-gray-100">MVP First: Execution Details</h3>
      <p className={`${TEXT} mt-1`}>A focused look at the core components to build and launch your Minimum Viable Product.</p>
      <div className="mt-4 grid gap-5 lg:grid-cols-2">
        <div>
          <h4 className={SUBHEAD}>Core MVP Features</h4>
          <ul className="mt-2 space-y-2">
            {(mvp.coreFeatures ?? []).map((feature, index) => (
              <li key={index} className="rounded-lg border border-gray-200 p-3 dark:border-gray-700">
                <div className="flex flex-wrap items-center justify-between gap-2">
                  <span className="font-medium text-gray-900 dark:text-gray-100">{feature.name}</span>
                  <Chip tone={featurePriorityTone(feature.priority)}>{feature.priority}</Chip>
                </div>
                <p className={`${TEXT} mt-1`}>{feature.description}</p>
              </li>
            ))}
          </ul>
        </div>
        <div className="space-y-4">
          <div>
            <h4 className={SUBHEAD}>Recommended Tech Stack</h4>
            <p className={`${TEXT} mt-1`}>{mvp.techStack}</p>
          </div>
          <div>
            <h4 className={SUBHEAD}>Primary User Flow</h4>
            <p className={`${TEXT} mt-1`}>{mvp.userFlow}</p>
          </div>
        </div>
      </div>
    </section>
  );
}

export interface ExecutionPreparationProps {
  report: AIReport | null;
  facts: BlueprintFacts;
  canEdit: boolean;
  regenerating: boolean;
  onRegenerate: () => void;
  showWorkshopCard: boolean;
  onGoToWorkshop: () => void;
}

const REGENERATE = 'rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white hover:bg-indigo-700 disabled:opacity-50';

export function ExecutionPreparation({ report, facts, canEdit, regenerating, onRegenerate, showWorkshopCard, onGoToWorkshop }: ExecutionPreparationProps) {
  const blueprint = report?.executionBlueprint;
  return (
    <div className="space-y-6">
      {report !== null && blueprint ? (
        <>
          <Blueprint blueprint={blueprint} summary={report.summary} facts={facts} />
          {Array.isArray(report.executionRoadmap) && <Roadmap steps={report.executionRoadmap} />}
          {report.executionFlowchart && <Flowchart flowchart={report.executionFlowchart} />}
          {report.mvpDetails && <MvpDetails mvp={report.mvpDetails} />}
          {canEdit && (
            <div className="flex justify-end">
              <button type="button" className={REGENERATE} disabled={regenerating} onClick={onRegenerate}>
                {regenerating ? 'Regenerating...' : 'Regenerate Execution Plan'}
              </button>
            </div>
          )}
        </>
      ) : (
        <section className="rounded-xl bg-white p-8 text-center shadow-sm dark:bg-gray-800">
          <h3 className="text-xl font-bold text-gray-900 dark:text-gray-100">Execution Blueprint Not Found</h3>
          <p className={`${TEXT} mt-2`}>This idea might have been created before the detailed blueprint feature was available. You can generate one now.</p>
          {canEdit && (
            <button type="button" className={`${REGENERATE} mt-4`} disabled={regenerating} onClick={onRegenerate}>
              {regenerating ? 'Generating...' : 'Generate Full Report'}
            </button>
          )}
        </section>
      )}
      {showWorkshopCard && (
        <section className="rounded-xl border border-green-200 bg-green-50 p-5 dark:border-green-800 dark:bg-green-950/30">
          <div className="flex flex-wrap items-center justify-between gap-4">
            <div className="flex items-start gap-3">
              <BrandMark size={32} />
              <div>
                <h3 className="text-lg font-bold text-green-900 dark:text-green-100">Execution Plan Reviewed</h3>
                <p className="text-sm text-green-800 dark:text-green-200">
                  You&apos;ve explored the strategic blueprint. Now it&apos;s time to collaborate with your team and start building.
                </p>
              </div>
            </div>
            <button type="button" onClick={onGoToWorkshop} className="rounded-lg bg-green-600 px-4 py-2 text-sm font-semibold text-white hover:bg-green-700">
              Go to Team Workshop →
            </button>
          </div>
        </section>
      )}
    </div>
  );
}
