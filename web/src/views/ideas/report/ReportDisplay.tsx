import type { ReactNode } from 'react';
import type { AIReport } from '../../../core/types/aiReport';
import { RingGauge } from './RingGauge';
import { ScoringContextBox } from './ScoringContextBox';
import { ScoringGuide } from './ScoringGuide';
import { formatMetricLabel } from './reportText';
import { totalScoreLine } from './scoreGauge';
import { showsEarlyStageNotice } from './scoringGuide';

// Reports written by the analyst always carry these; an older or hand-edited stored report may
// not, and then the section shows empty rather than breaking the page.
const list = (items: string[] | undefined): string[] => (Array.isArray(items) ? items : []);
// The store keeps a record's members sorted by name, so the order the analyst wrote them in is
// gone by the time a report is read back; the six metrics are shown in the report's own order,
// any other member after them as received.
const METRIC_ORDER = ['originality', 'feasibility', 'marketPotential', 'scalability', 'profitabilityImpact', 'executionReadiness'];
const metricRank = (key: string): number => {
  const rank = METRIC_ORDER.indexOf(key);
  return rank === -1 ? METRIC_ORDER.length : rank;
};
const members = <T,>(record: Record<string, T> | undefined): [string, T][] =>
  record !== null && typeof record === 'object'
    ? Object.entries(record).sort(([a], [b]) => metricRank(a) - metricRank(b))
    : [];

const SWOT_QUADRANTS = [
  { key: 'strengths', title: 'Strengths', classes: 'border-green-200 bg-green-50 text-green-900 dark:border-green-800 dark:bg-green-950/30 dark:text-green-200' },
  { key: 'opportunities', title: 'Opportunities', classes: 'border-yellow-200 bg-yellow-50 text-yellow-900 dark:border-yellow-800 dark:bg-yellow-950/30 dark:text-yellow-200' },
  { key: 'weaknesses', title: 'Weaknesses', classes: 'border-red-200 bg-red-50 text-red-900 dark:border-red-800 dark:bg-red-950/30 dark:text-red-200' },
  { key: 'threats', title: 'Threats', classes: 'border-gray-200 bg-gray-100 text-gray-900 dark:border-gray-700 dark:bg-gray-800 dark:text-gray-200' },
] as const;

function Card({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="rounded-xl bg-white p-5 shadow-sm dark:bg-gray-800">
      <h3 className="mb-3 text-lg font-bold text-gray-900 dark:text-gray-100">{title}</h3>
      {children}
    </section>
  );
}

function Bullets({ items }: { items: string[] }) {
  return (
    <ul className="list-disc space-y-1 pl-5">
      {items.map((item, index) => (
        <li key={index}>{item}</li>
      ))}
    </ul>
  );
}

/** One AI analysis report, from the early-stage notice down to the justification of each score. */
export function ReportDisplay({ report, ideaStage }: { report: AIReport; ideaStage?: string }) {
  const swot = report.swot ?? { strengths: [], weaknesses: [], opportunities: [], threats: [] };
  return (
    <div className="space-y-6 text-gray-800 dark:text-gray-200">
      {showsEarlyStageNotice(ideaStage) && (
        <p className="rounded-xl border border-green-200 bg-green-50 p-4 text-sm text-green-900 dark:border-green-800 dark:bg-green-950/30 dark:text-green-200" data-testid="early-stage-notice">
          <span aria-hidden="true">🌱 </span>
          <strong>Early-stage idea.</strong> Scores reflect a raw thought — they'll improve as you add detail in the Research
          Lab and Vision Studio. Focus on shaping, not judging.
        </p>
      )}

      <ScoringGuide ideaStage={ideaStage} />

      <section className="rounded-xl border-l-4 border-indigo-500 bg-indigo-50 p-4 dark:bg-indigo-950/30">
        <p className="font-semibold">
          AI Verdict: <em className="font-normal">"{report.aiVerdict}"</em>
        </p>
        <p className="mt-1 text-sm text-gray-700 dark:text-gray-300">{report.aiComment}</p>
      </section>

      {report.scoringContext != null && <ScoringContextBox context={report.scoringContext} />}

      <Card title="Performance Metrics">
        <div className="grid grid-cols-2 gap-4 sm:grid-cols-4 lg:grid-cols-7">
          {members(report.scores as unknown as Record<string, number>).map(([name, score]) => (
            <RingGauge key={name} label={formatMetricLabel(name)} score={score} maximum={10} />
          ))}
          <RingGauge label="Total Score" score={report.totalScore} maximum={60} />
        </div>
        <p className="mt-4 text-center font-medium" data-testid="total-score-line">
          {totalScoreLine(report.totalScore)}
        </p>
      </Card>

      <div className="grid gap-6 lg:grid-cols-2">
        <Card title="Core Details">
          <dl className="space-y-3 text-sm">
            {(
              [
                ['Summary', report.summary],
                ['Problem Statement', report.problemStatement],
                ['Proposed Solution', report.proposedSolution],
                ['Target Audience', report.targetAudience],
              ] as const
            ).map(([label, text]) => (
              <div key={label}>
                <dt className="font-semibold text-gray-900 dark:text-gray-100">{label}</dt>
                <dd className="whitespace-pre-line">{text}</dd>
              </div>
            ))}
          </dl>
        </Card>
        <Card title="SWOT Analysis">
          <div className="grid grid-cols-2 gap-3 text-sm">
            {SWOT_QUADRANTS.map(({ key, title, classes }) => (
              <div key={key} className={`rounded-lg border p-3 ${classes}`} data-testid={`swot-${key}`}>
                <h4 className="mb-1 font-semibold">{title}</h4>
                <Bullets items={list(swot[key])} />
              </div>
            ))}
          </div>
        </Card>
      </div>

      <div className="grid gap-6 lg:grid-cols-2">
        <Card title="AI Strategic Suggestions">
          <p className="whitespace-pre-line text-sm">{report.aiSuggestions}</p>
        </Card>
        <Card title="Potential Risks">
          <div className="text-sm">
            <Bullets items={list(report.risks)} />
          </div>
        </Card>
      </div>

      <Card title="Rating Justifications">
        <dl className="divide-y divide-gray-100 text-sm dark:divide-gray-700">
          {members(report.ratingDescriptions as unknown as Record<string, string>).map(([name, text]) => (
            <div key={name} className="py-2 sm:flex sm:gap-4">
              <dt className="font-semibold text-gray-900 sm:w-48 sm:shrink-0 dark:text-gray-100">{formatMetricLabel(name)}</dt>
              <dd>{text}</dd>
            </div>
          ))}
        </dl>
      </Card>
    </div>
  );
}
