import type { AIReport } from '../../../core/types/aiReport';

/** A complete report as the analyst answers it; tests override the members they look at. */
export function sampleReport(overrides: Partial<AIReport> = {}): AIReport {
  return {
    summary: 'Bikes that charge themselves.',
    problemStatement: 'Charging is slow.',
    proposedSolution: 'Regenerative hubs.',
    targetAudience: 'Commuters.',
    risks: ['Battery cost'],
    swot: { strengths: ['Simple'], weaknesses: ['Heavy'], opportunities: ['Cities'], threats: ['Rivals'] },
    aiSuggestions: 'Talk to commuters.',
    scores: { originality: 6, feasibility: 6, marketPotential: 6, scalability: 6, profitabilityImpact: 6, executionReadiness: 6 },
    ratingDescriptions: {
      originality: 'Fresh angle.',
      feasibility: 'Doable.',
      marketPotential: 'Big.',
      scalability: 'Grows.',
      profitabilityImpact: 'Pays.',
      executionReadiness: 'Early.',
    },
    totalScore: 36,
    aiVerdict: 'Promising but needs refinement',
    aiComment: 'Worth shaping.',
    mvpDetails: { coreFeatures: [], techStack: '', userFlow: '' },
    executionBlueprint: {
      goal: '',
      timeline: '',
      complexity: '',
      budgetEstimate: '',
      coreToolsSkills: '',
      teamSize: '',
      expectedDeliverables: [],
      scalingPotential: '',
    },
    executionRoadmap: [],
    executionFlowchart: {
      ideaIntakeValidation: '',
      planning: '',
      development: '',
      testingValidation: '',
      launchScaling: '',
      monitoringRewards: '',
    },
    detectedDomains: ['Tech'],
    ...overrides,
  };
}
