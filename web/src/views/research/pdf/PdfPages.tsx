/**
 * The three report pages at their printed size (US Letter at 96 px per inch), drawn with fixed
 * print colours whatever the window's theme, so each can be captured as one full-page picture.
 * Content that does not fit is cut off at the page edge rather than split over pages.
 */
import type { CSSProperties, ReactNode } from 'react';
import type { AIReport, ReportScores } from '../../../core/types/aiReport';

export const PAGE_WIDTH = 816;
export const PAGE_HEIGHT = 1056;
export const PAGE_IDS = ['pdf-page-1', 'pdf-page-2', 'pdf-page-3'] as const;

const YELLOW = '#FBBF24';
const PALE_YELLOW = '#FEF3C7';
const PALE_GREY = '#F3F4F6';
const BORDER = '#E5E7EB';
const RULE = '#D1D5DB';
const SECONDARY = '#4B5563';
const CAPTION = '#6B7280';
const PRODUCT = 'Quillmere';

export interface PdfInputs {
  idea: { id: string; title: string; overview?: string; resourcesNeeded?: string; deliverables?: string; phoneNumber?: string };
  report: AIReport;
  contributor: { displayName: string; email?: string };
}

export const SCORE_ROWS: readonly { label: string; key: keyof ReportScores }[] = [
  { label: 'Originality/Innovation', key: 'originality' },
  { label: 'Feasibility', key: 'feasibility' },
  { label: 'Market Potential', key: 'marketPotential' },
  { label: 'Scalability', key: 'scalability' },
  { label: 'Profitability/impact', key: 'profitabilityImpact' },
  { label: 'Execution Readiness', key: 'executionReadiness' },
];

const page: CSSProperties = {
  width: PAGE_WIDTH,
  height: PAGE_HEIGHT,
  padding: 40,
  boxSizing: 'border-box',
  overflow: 'hidden',
  background: '#FFFFFF',
  color: '#333333',
  fontFamily: "'Poppins', sans-serif",
  fontSize: '10pt',
  lineHeight: 1.45,
  display: 'flex',
  flexDirection: 'column',
};
const boxText: CSSProperties = { fontSize: '9pt', color: SECONDARY };
const box = (background: string, padding = 16): CSSProperties => ({ background, padding, borderRadius: 8 });
const list = (items: readonly string[] | undefined) => (Array.isArray(items) ? items : []);

function Logo({ size, glyph }: { size: number; glyph: number }) {
  return (
    <div style={{ width: size, height: size, borderRadius: '50%', background: YELLOW, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 }}>
      <svg width={glyph} height={glyph} viewBox="0 0 24 24" aria-hidden="true">
        <rect x="8.5" y="2" width="7" height="12" rx="3.5" fill="#000" />
        <path d="M5 11a7 7 0 0 0 14 0" stroke="#000" strokeWidth="1.8" fill="none" />
        <path d="M12 18v3.5M8 21.5h8" stroke="#000" strokeWidth="1.8" />
      </svg>
    </div>
  );
}

function Heading({ children, rule, black = false }: { children: ReactNode; rule: string; black?: boolean }) {
  return (
    <div style={{ marginBottom: black ? 16 : 12 }}>
      <div style={{ fontSize: 18, fontWeight: 700, paddingBottom: 4, color: '#000' }}>{children}</div>
      <div style={{ height: 2, background: rule }} />
    </div>
  );
}

function Bullets({ items, gap = 0 }: { items: readonly string[]; gap?: number }) {
  return (
    <ul style={{ listStyleType: 'disc', paddingLeft: 20, margin: 0 }}>
      {items.map((item, index) => (
        <li key={index} style={{ marginBottom: index < items.length - 1 ? gap : 0 }}>
          {item}
        </li>
      ))}
    </ul>
  );
}

function InfoBar({ inputs }: { inputs: PdfInputs }) {
  const item = (label: string, value: string) => (
    <span>
      <strong style={{ color: '#000' }}>{label}</strong> {value}
    </span>
  );
  return (
    <div
      style={{
        fontSize: '9pt',
        padding: '12px 0',
        borderTop: `1px solid ${BORDER}`,
        borderBottom: `1px solid ${BORDER}`,
        marginBottom: 32,
        display: 'flex',
        justifyContent: 'space-between',
        gap: 16,
      }}
    >
      {item('Idea Title:', inputs.idea.title)}
      {item('Idea Contributor:', inputs.contributor.displayName)}
      {item('Idea ID:', inputs.idea.id)}
    </div>
  );
}

function SmallHeader({ title, caption }: { title: string; caption: string }) {
  return (
    <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'flex-start', marginBottom: 32 }}>
      <div>
        <div style={{ fontSize: 42, fontWeight: 700, color: '#000', lineHeight: 1.1 }}>{title}</div>
        <div style={{ color: CAPTION }}>{caption}</div>
      </div>
      <div style={{ display: 'flex', alignItems: 'center' }}>
        <Logo size={48} glyph={32} />
        <span style={{ fontSize: 24, fontWeight: 700, marginLeft: 8, color: '#000' }}>{PRODUCT}</span>
      </div>
    </div>
  );
}

function SubSection({ title, text }: { title: string; text: string | undefined }) {
  return (
    <div>
      <div style={{ fontSize: '12pt', fontWeight: 700, color: '#000' }}>{title}</div>
      <div style={boxText}>{text}</div>
    </div>
  );
}

function PageOne({ inputs }: { inputs: PdfInputs }) {
  const { idea, report, contributor } = inputs;
  const fill: CSSProperties = { flex: 1, minHeight: 0, overflow: 'hidden', display: 'flex', flexDirection: 'column' };
  return (
    <div id={PAGE_IDS[0]} style={page}>
      <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center', marginBottom: 32 }}>
        <div style={{ display: 'flex', alignItems: 'center', gap: 16 }}>
          <Logo size={80} glyph={48} />
          <span style={{ fontSize: 48, fontWeight: 700, color: '#000' }}>{PRODUCT}</span>
        </div>
        <div style={{ textAlign: 'right' }}>
          <div style={{ fontSize: 36, fontWeight: 700, color: '#000', lineHeight: 1.1 }}>IC REPORT</div>
          <div style={{ color: CAPTION }}>Idea Collection Report</div>
        </div>
      </div>
      <InfoBar inputs={inputs} />
      <div style={{ flex: 1, minHeight: 0, display: 'grid', gridTemplateColumns: '1fr 2fr', gap: 32 }}>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 32, minHeight: 0 }}>
          <div style={fill}>
            <Heading rule={YELLOW}>Idea Overview</Heading>
            <div style={{ ...box(PALE_YELLOW), ...boxText, flex: 1, overflow: 'hidden' }}>
              <strong style={{ color: '#000' }}>{idea.title}</strong>
              <div>{idea.overview}</div>
            </div>
          </div>
          <div style={fill}>
            <Heading rule={YELLOW}>Resources Needed</Heading>
            <div style={{ ...box(PALE_GREY), ...boxText, flex: 1, overflow: 'hidden' }}>{idea.resourcesNeeded}</div>
          </div>
          <div style={{ ...box(PALE_YELLOW), ...boxText, flex: 1, minHeight: 0, overflow: 'hidden' }}>
            <div style={{ fontWeight: 700, color: '#000', marginBottom: 8 }}>Contributor Details</div>
            <ul style={{ listStyleType: 'disc', paddingLeft: 20, margin: 0 }}>
              <li>
                <strong>Name:</strong> {contributor.displayName}
              </li>
              <li style={{ wordBreak: 'break-all' }}>
                <strong>Email:</strong> {contributor.email}
              </li>
              <li>
                <strong>Phone:</strong> {idea.phoneNumber || 'N/A'}
              </li>
            </ul>
          </div>
        </div>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 32, minHeight: 0 }}>
          <div style={{ border: `1px solid ${BORDER}`, padding: 24, borderRadius: 8, overflow: 'hidden', flexShrink: 1, minHeight: 0 }}>
            <Heading rule="#000" black>
              Idea Details
            </Heading>
            <div style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
              <SubSection title="Problem Statement" text={report.problemStatement} />
              <SubSection title="Proposed Solution" text={report.proposedSolution} />
              <SubSection title="Expected Output / Deliverables" text={idea.deliverables} />
              <SubSection title="Target Audience / Use Cases" text={report.targetAudience} />
            </div>
          </div>
          <div style={{ ...box(PALE_YELLOW, 24), overflow: 'hidden', flexShrink: 0 }}>
            <Heading rule="#000" black>
              Execution Feasibility
            </Heading>
            <div style={{ fontSize: '9pt', display: 'flex', flexDirection: 'column', gap: 12 }}>
              <div>
                <strong>Timeline:</strong> {report.timeline}
              </div>
              <div>
                <strong>Complexity:</strong> {report.complexity}
              </div>
              <div>
                <strong>Risks:</strong>
                <Bullets items={list(report.risks)} />
              </div>
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}

function PageTwo({ inputs }: { inputs: PdfInputs }) {
  const swot = inputs.report.swot ?? { strengths: [], weaknesses: [], opportunities: [], threats: [] };
  const quadrant = (title: string, items: readonly string[] | undefined, yellow: boolean) => (
    <div>
      <Heading rule={yellow ? YELLOW : RULE}>{title}</Heading>
      <div style={{ ...box(yellow ? PALE_YELLOW : PALE_GREY), ...boxText }}>
        <Bullets items={list(items as string[] | undefined)} gap={8} />
      </div>
    </div>
  );
  return (
    <div id={PAGE_IDS[1]} style={page}>
      <SmallHeader title="IDEA ANALYSIS" caption="Idea Analysis Report" />
      <InfoBar inputs={inputs} />
      <div style={{ display: 'grid', gridTemplateColumns: '1fr 1fr', gap: 32 }}>
        {quadrant('Strengths', swot.strengths, true)}
        {quadrant('Opportunities', swot.opportunities, false)}
        {quadrant('Weaknesses', swot.weaknesses, false)}
        {quadrant('Threats', swot.threats, false)}
        <div style={{ gridColumn: '1 / span 2' }}>
          <Heading rule={YELLOW}>AI Suggestions</Heading>
          <div style={{ ...box(PALE_YELLOW), ...boxText }}>{inputs.report.aiSuggestions}</div>
        </div>
      </div>
    </div>
  );
}

function PageThree({ inputs }: { inputs: PdfInputs }) {
  const { report } = inputs;
  const head: CSSProperties = { padding: 12, fontSize: '14pt', fontWeight: 700, color: '#000' };
  const cell: CSSProperties = { padding: 12, borderBottom: `1px solid ${RULE}`, verticalAlign: 'top' };
  const rating: CSSProperties = { ...cell, textAlign: 'center', fontSize: '14pt', fontWeight: 700, color: '#000' };
  return (
    <div id={PAGE_IDS[2]} style={page}>
      <SmallHeader title="IDEA RATING REPORT" caption="Deeper Analysis" />
      <InfoBar inputs={inputs} />
      <table style={{ width: '100%', fontSize: '9pt', borderCollapse: 'collapse' }}>
        <thead>
          <tr style={{ borderBottom: '2px solid #000' }}>
            <th style={{ ...head, width: '25%', textAlign: 'left' }}>Metrics</th>
            <th style={{ ...head, width: '50%', textAlign: 'left' }}>Description</th>
            <th style={{ ...head, width: '25%', textAlign: 'center' }}>Rating</th>
          </tr>
        </thead>
        <tbody>
          {SCORE_ROWS.map((row) => (
            <tr key={row.key}>
              <td style={{ ...cell, fontWeight: 700, color: '#000' }}>{row.label}</td>
              <td style={{ ...cell, color: SECONDARY }}>{report.ratingDescriptions?.[row.key]}</td>
              <td style={rating}>{`${report.scores?.[row.key]}/10`}</td>
            </tr>
          ))}
          <tr style={{ borderBottom: '2px solid #000', fontSize: '14pt', fontWeight: 700, color: '#000' }}>
            <td style={{ padding: 12 }}>Overall Score</td>
            <td style={{ padding: 12 }} />
            <td style={{ padding: 12, textAlign: 'center' }}>{`${report.totalScore}/60`}</td>
          </tr>
        </tbody>
      </table>
      <div style={{ marginTop: 32, fontSize: '9pt', display: 'flex', flexDirection: 'column', gap: 8 }}>
        <div>
          <strong style={{ color: '#000' }}>AI Verdict:</strong> {report.aiVerdict}
        </div>
        <div>
          <strong style={{ color: '#000' }}>AI Comment:</strong> {`"${report.aiComment}"`}
        </div>
      </div>
    </div>
  );
}

export function PdfPages({ inputs }: { inputs: PdfInputs }) {
  return (
    <div>
      <PageOne inputs={inputs} />
      <PageTwo inputs={inputs} />
      <PageThree inputs={inputs} />
    </div>
  );
}
