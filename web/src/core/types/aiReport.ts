/** The AI analysis report stored on an idea as `aiReport`, as the AI analyst answers it. */

export interface ReportScores {
  originality: number;
  feasibility: number;
  marketPotential: number;
  scalability: number;
  profitabilityImpact: number;
  executionReadiness: number;
}

export type RatingDescriptions = Record<keyof ReportScores, string>;

export interface CoreFeature {
  name: string;
  description: string;
  priority: string;
}

export interface RoadmapStep {
  action: string;
  tools: string;
  deliverable: string;
  duration: string;
}

export interface TechnologyStack {
  frontend?: string[];
  backend?: string[];
  database?: string[];
  infrastructure?: string[];
  devops?: string[];
}

export interface DomainSpecificDetails {
  technologyStack?: TechnologyStack;
  architecture?: string;
  securityConsiderations?: string[];
  regulatoryPathway?: string;
  labRequirements?: string[];
  clinicalTrialPhases?: string[];
  patentStrategy?: string;
  distributionPlatforms?: string[];
  copyrightRequirements?: string[];
  equipmentRecommendations?: string[];
  royaltyStructure?: string;
  platformStrategy?: string[];
  equipmentNeeds?: string[];
  postProductionWorkflow?: string;
  contentCalendar?: string;
  businessModel?: string;
  marketEntryStrategy?: string;
  legalStructure?: string;
  customerAcquisitionChannels?: string[];
  platformStrategies?: string[];
  engagementTactics?: string[];
}

export interface ExecutionBlueprint {
  goal: string;
  timeline: string;
  complexity: string;
  budgetEstimate: string;
  coreToolsSkills: string;
  teamSize: string;
  expectedDeliverables: string[];
  scalingPotential: string;
  domainSpecificDetails?: DomainSpecificDetails;
  skillsBreakdown?: { skill: string; level: string; priority: string }[];
  toolRecommendations?: {
    tool: string;
    category: string;
    purpose: string;
    pricing?: string;
    alternatives?: string[];
    whenToUse?: string;
  }[];
  risksAndMitigation?: { risk: string; impact: string; probability: string; mitigation: string; domainSpecific?: boolean }[];
  successMetrics?: { primary?: string[]; secondary?: string[]; domainSpecific?: { metric: string; value: string }[] };
  prerequisites?: { technical?: string[]; legal?: string[]; team?: string[]; budget?: string[]; market?: string[] };
  phaseBreakdown?: { phase: string; duration: string; keyActivities: string[]; deliverables: string[]; dependencies?: string[] }[];
  resourceRecommendations?: {
    tools?: { name: string; purpose: string; pricing?: string }[];
    platforms?: { name: string; purpose: string; pros?: string[]; cons?: string[] }[];
    services?: { name: string; whenToUse: string; cost?: string }[];
    learning?: { resource: string; type: string; url?: string }[];
  };
}

export interface ExecutionFlowchart {
  ideaIntakeValidation: string;
  planning: string;
  development: string;
  testingValidation: string;
  launchScaling: string;
  monitoringRewards: string;
}

export interface AIReport {
  summary: string;
  problemStatement: string;
  proposedSolution: string;
  targetAudience: string;
  timeline?: string;
  complexity?: string;
  risks: string[];
  swot: { strengths: string[]; weaknesses: string[]; opportunities: string[]; threats: string[] };
  aiSuggestions: string;
  scores: ReportScores;
  ratingDescriptions: RatingDescriptions;
  totalScore: number;
  aiVerdict: string;
  aiComment: string;
  mvpDetails: { coreFeatures: CoreFeature[]; techStack: string; userFlow: string };
  executionBlueprint: ExecutionBlueprint;
  executionRoadmap: RoadmapStep[];
  executionFlowchart: ExecutionFlowchart;
  detectedDomains: string[];
  scoringContext?: { stageConsideration?: string; domainConsideration?: string; scoreBenchmark?: string };
}
