import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { AIReport } from '../../../core/types/aiReport';
import { IdeaProgressStage } from '../../../core/vocabulary';
import { ReportDisplay } from './ReportDisplay';
import { sampleReport } from './reportFixture';

function show(overrides: Partial<AIReport> = {}, ideaStage?: string) {
  return render(<ReportDisplay report={sampleReport(overrides)} ideaStage={ideaStage} />);
}

const gauges = () =>
  screen.getAllByTestId('ring-gauge').map((gauge) => ({
    label: gauge.getAttribute('data-label'),
    color: gauge.querySelector('[data-color]')?.getAttribute('data-color'),
  }));

const openGuide = () => fireEvent.click(screen.getByRole('button', { name: /How We Score Ideas \(Fair & Transparent\)/ }));

describe('ReportDisplay', () => {
  it.each([
    [19, '💡 Early stage idea - focus on developing the concept further'],
    [20, '📈 Developing idea - good potential with refinement'],
    [45, '🚀 Excellent idea - high potential across all metrics'],
  ])('a total of %i shows the line %s', (totalScore, line) => {
    show({ totalScore });
    expect(screen.getByTestId('total-score-line').textContent).toBe(line);
  });

  it('draws one gauge per score in the record order, coloured by share, then the total out of 60', () => {
    show({
      scores: { originality: 3, feasibility: 4, marketPotential: 8, scalability: 10, profitabilityImpact: 7, executionReadiness: 0 },
      totalScore: 45,
    });
    expect(gauges()).toEqual([
      { label: 'Originality', color: 'red' },
      { label: 'Feasibility', color: 'yellow' },
      { label: 'Market Potential', color: 'green' },
      { label: 'Scalability', color: 'green' },
      { label: 'Profitability Impact', color: 'yellow' },
      { label: 'Execution Readiness', color: 'red' },
      { label: 'Total Score', color: 'green' },
    ]);
    const total = screen.getAllByTestId('ring-gauge')[6];
    expect(total.textContent).toContain('45/60');
  });

  it('shows the verdict in quotes, the core details, the SWOT grid in its order and the justifications', () => {
    show();
    expect(screen.getByText('"Promising but needs refinement"').tagName).toBe('EM');
    expect(screen.getByText('Worth shaping.')).toBeTruthy();
    expect(screen.getByText('Commuters.')).toBeTruthy();
    const quadrants = screen.getAllByTestId(/^swot-/).map((quadrant) => quadrant.getAttribute('data-testid'));
    expect(quadrants).toEqual(['swot-strengths', 'swot-opportunities', 'swot-weaknesses', 'swot-threats']);
    expect(within(screen.getByTestId('swot-threats')).getByText('Rivals')).toBeTruthy();
    expect(screen.getByText('Battery cost')).toBeTruthy();
    const justifications = screen.getByRole('heading', { name: 'Rating Justifications' }).parentElement as HTMLElement;
    expect(within(justifications).getByText('Market Potential')).toBeTruthy();
    expect(within(justifications).getByText('Big.')).toBeTruthy();
  });

  describe('scoring context', () => {
    it('is hidden when the report has none', () => {
      show({ scoringContext: undefined });
      expect(screen.queryByTestId('scoring-context')).toBeNull();
    });

    it('shows only its heading when all three texts are empty', () => {
      show({ scoringContext: { stageConsideration: '', domainConsideration: '', scoreBenchmark: '' } });
      expect(screen.getByTestId('scoring-context').textContent).toBe('📊 Scoring Context');
    });

    it('passes each text through the repetition filter', () => {
      show({
        scoringContext: {
          stageConsideration: 'Early early early early stage.',
          domainConsideration: 'Music music music scales differently.',
          scoreBenchmark: 'Above average.',
        },
      });
      const box = screen.getByTestId('scoring-context');
      expect(box.textContent).toContain('Stage Consideration: Early stage.');
      expect(box.textContent).toContain('Domain Consideration: Music music music scales differently.');
      expect(box.textContent).toContain('Benchmark: Above average.');
    });
  });

  describe('stage', () => {
    it('without a stage shows the early-stage notice but no stage note in the guide', () => {
      show();
      expect(screen.getByTestId('early-stage-notice').textContent).toBe(
        "🌱 Early-stage idea. Scores reflect a raw thought — they'll improve as you add detail in the Research Lab and Vision Studio. Focus on shaping, not judging.",
      );
      openGuide();
      expect(screen.getByText(/^Sum of all 6 metrics/).textContent).toBe(
        'Total Score: Sum of all 6 metrics (out of 60). Average scores: 30-40 (developing), 40-50 (promising), 50-60 (excellent).',
      );
      expect(screen.getByText('Our Fairness Principles:')).toBeTruthy();
      expect(screen.queryByTestId('early-stage-note')).toBeNull();
      expect(screen.getByText('💡 Score reflects actual readiness for execution.')).toBeTruthy();
    });

    it('in the first stage names the stage in the guide and eases the readiness note', () => {
      show({}, IdeaProgressStage.IdeaCollection);
      expect(screen.getByTestId('early-stage-notice')).toBeTruthy();
      expect(screen.queryByText('Our Fairness Principles:')).toBeNull();
      openGuide();
      expect(screen.getByTestId('early-stage-note').textContent).toBe(
        'Note for Early-Stage Ideas: Your idea is in the "Idea Collection, Analysis & Blueprint" stage. Execution Readiness will be scored appropriately (4-6 is acceptable for ideas still forming). We focus on potential and creativity, not execution details.',
      );
      expect(
        screen.getByText("💡 For early-stage ideas, 4-6 is acceptable. We don't penalize ideas still in formation."),
      ).toBeTruthy();
    });

    it.each([
      [IdeaProgressStage.TeamBuilding, true, '💡 For this stage, 5-7 is reasonable. Planning is still in progress.'],
      [IdeaProgressStage.MVP, false, '💡 Score reflects actual readiness for execution.'],
      ['Some old stage', false, '💡 Score reflects actual readiness for execution.'],
    ])('%s: notice %s, readiness note %s', (stage, notice, note) => {
      show({}, stage);
      expect(screen.queryByTestId('early-stage-notice') !== null).toBe(notice);
      openGuide();
      expect(screen.queryByTestId('early-stage-note')).toBeNull();
      expect(screen.getByText(note)).toBeTruthy();
    });
  });

  it('shows a stored report that lacks its lists and maps without breaking', () => {
    const broken = { ...sampleReport(), swot: undefined, risks: undefined, scores: undefined, ratingDescriptions: undefined };
    render(<ReportDisplay report={broken as unknown as AIReport} />);
    expect(gauges()).toEqual([{ label: 'Total Score', color: 'yellow' }]);
    expect(screen.getByRole('heading', { name: 'SWOT Analysis' })).toBeTruthy();
  });
});
