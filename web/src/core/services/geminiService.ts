import { reportError } from '../errorReporting';
import type { AIReport, RoadmapStep } from '../types/aiReport';
import * as operations from './operations.generated';

/**
 * The AI operations. Prompts, schemas, post-processing, the result cache and the in-flight table
 * run on the server for the signed-in account; each function here sends its arguments to the
 * operation of the same name and returns its result. Failures arrive with the message meant for
 * the user, so callers show `message` as it is.
 */

/** Idea data the report reads; anything else handed in takes part in the cache key only. */
export interface ReportIdeaData {
  id?: string;
  title?: string;
  overview?: string;
  progressStage?: string;
  deliverables?: string;
  resourcesNeeded?: string;
  keyGoals?: string;
  skillsRequired?: string[];
  commitmentRequired?: string;
  deadline?: string;
  contributorInvolvement?: boolean;
  attachments?: { name: string; type?: string; mimeType?: string; [key: string]: unknown }[];
  [key: string]: unknown;
}

export interface SimilarityResult {
  isSimilar: boolean;
  similarIdeaId: string | null;
  similarityScore: number;
  justification: string | null;
  similarityLevel?: 'extreme' | 'very-high' | 'high';
  recommendation?: 'join' | 'merge' | 'collaborate';
}

export interface ResourceSuggestion {
  name: string;
  description: string;
  url: string;
}

export interface ResearchFinding {
  name: string;
  url: string;
  description: string;
  category: string;
  price?: string;
  rating?: string;
  availability?: string;
  deliveryTime?: string;
  marketplace?: 'Amazon' | 'Flipkart' | 'Other';
}

export interface MonetizationModel {
  id: string;
  name: string;
  type: string;
  description: string;
  suitabilityScore: number;
  implementationDifficulty: string;
  revenuePotential: string;
  pros: string[];
  cons: string[];
  examples: string[];
  implementationSteps: string[];
  estimatedSetupTime?: string;
  estimatedMonthlyRevenue?: { min: number; max: number };
}

export interface AssistantAnswer {
  text: string;
  suggestedTasks: string[];
}

export interface MonetizationIdea {
  id: string;
  title: string;
  overview: string;
  progressStage: string;
  deliverables?: string;
  resourcesNeeded?: string;
  skillsRequired?: string[];
  aiReport?: { targetAudience?: string } | null;
}

export interface AssistantIdea {
  id: string;
  title: string;
  overview: string;
  progressPercentage: number;
}

export interface AssistantTask {
  description: string;
  status: string;
  assigneeIds: string[];
}

export interface AssistantPerson {
  id: string;
  displayName: string;
}

const NOT_SIMILAR: SimilarityResult = { isSimilar: false, similarIdeaId: null, similarityScore: 0, justification: null };

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : '';
}

export function generateIdeaReport(ideaData: ReportIdeaData, isRegeneration = false): Promise<AIReport> {
  return operations.generateIdeaReport({ ideaData, isRegeneration });
}

/** Never raises: any failure gives the not-similar result. */
export async function findSimilarIdea(
  newIdea: { title: string; overview: string },
  existingIdeas: { id: string; title: string; overview: string }[],
): Promise<SimilarityResult> {
  if (existingIdeas.length === 0) return { ...NOT_SIMILAR };
  try {
    return await operations.findSimilarIdea({ newIdea, existingIdeas });
  } catch (error) {
    reportError(error, { component: 'geminiService', function: 'findSimilarIdea' });
    return { ...NOT_SIMILAR };
  }
}

export function generateTasksFromRoadmapStep(step: Pick<RoadmapStep, 'action' | 'deliverable'> & Partial<RoadmapStep>): Promise<string[]> {
  return operations.generateTasksFromRoadmapStep({ step });
}

export function generateResourceSuggestions(ideaTitle: string, resourcesNeeded: string): Promise<ResourceSuggestion[]> {
  return operations.generateResourceSuggestions({ ideaTitle, resourcesNeeded });
}

export function summarizeResourceContent(name: string, description: string): Promise<string> {
  return operations.summarizeResourceContent({ name, description });
}

export function runResearchSweep(idea: { id?: string; title: string; overview: string; skillsRequired?: string[] }): Promise<ResearchFinding[]> {
  return operations.runResearchSweep({ idea });
}

export async function generateMonetizationPathways(
  idea: MonetizationIdea,
  teamSize: number,
  currentRevenue = 0,
): Promise<MonetizationModel[]> {
  try {
    return await operations.generateMonetizationPathways({ idea, teamSize, currentRevenue });
  } catch (error) {
    const message = messageOf(error);
    throw new Error(message === '' ? 'Failed to generate monetization pathways.' : message);
  }
}

/** Never raises: a failure becomes the guide's apology. */
export async function getChatbotResponse(
  idea: AssistantIdea,
  tasks: AssistantTask[],
  users: AssistantPerson[],
  userQuery: string,
): Promise<AssistantAnswer> {
  try {
    return await operations.getChatbotResponse({ idea, tasks, users, userQuery });
  } catch (error) {
    reportError(error, { component: 'geminiService', function: 'getChatbotResponse' });
    return {
      text: messageOf(error) || 'An error occurred while communicating with the AI guide. Please try again later.',
      suggestedTasks: [],
    };
  }
}
