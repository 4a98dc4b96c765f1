import { afterEach, describe, expect, it, vi } from 'vitest';
import { setAuthTokenProvider } from '../store';
import { answer, sent } from '../store/testing/fakeFetch';
import {
  findSimilarIdea,
  generateIdeaReport,
  generateMonetizationPathways,
  generateResourceSuggestions,
  generateTasksFromRoadmapStep,
  getChatbotResponse,
  runResearchSweep,
  summarizeResourceContent,
} from './geminiService';

const idea = { id: 'i1', title: 'Tide', overview: 'Tides', progressStage: 'MVP Development', progressPercentage: 35 };

afterEach(() => {
  setAuthTokenProvider(null);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('geminiService', () => {
  it.each([
    ['generateIdeaReport', () => generateIdeaReport({ title: 'Tide' }), { ideaData: { title: 'Tide' }, isRegeneration: false }],
    ['findSimilarIdea', () => findSimilarIdea({ title: 'a', overview: 'b' }, [{ id: 'x', title: 'c', overview: 'd' }]), {
      newIdea: { title: 'a', overview: 'b' },
      existingIdeas: [{ id: 'x', title: 'c', overview: 'd' }],
    }],
    ['generateTasksFromRoadmapStep', () => generateTasksFromRoadmapStep({ action: 'Build', deliverable: 'App' }), {
      step: { action: 'Build', deliverable: 'App' },
    }],
    ['generateResourceSuggestions', () => generateResourceSuggestions('Tide', 'boats'), { ideaTitle: 'Tide', resourcesNeeded: 'boats' }],
    ['summarizeResourceContent', () => summarizeResourceContent('Guide', 'About'), { name: 'Guide', description: 'About' }],
    ['runResearchSweep', () => runResearchSweep({ title: 'Tide', overview: 'Tides' }), { idea: { title: 'Tide', overview: 'Tides' } }],
    ['generateMonetizationPathways', () => generateMonetizationPathways(idea, 3), { idea, teamSize: 3, currentRevenue: 0 }],
    ['getChatbotResponse', () => getChatbotResponse(idea, [], [], 'Next?'), { idea, tasks: [], users: [], userQuery: 'Next?' }],
  ])('%s posts its arguments to the operation of the same name', async (name, call, data) => {
    const fetchMock = answer({ result: {} });
    await call();
    const request = sent(fetchMock);
    expect(request.url).toMatch(new RegExp(`/v1/call/${name}$`));
    expect(request.body).toEqual({ data });
  });

  it('passes the server message of a failed report on unchanged', async () => {
    const message = 'The AI analyst is experiencing high traffic. Please try again in a few moments.';
    answer({ error: { code: 'resource-exhausted', message } }, 429);
    await expect(generateIdeaReport({ title: 'Tide' }, true)).rejects.toThrow(message);
  });

  it('never raises from the similarity check or the assistant', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const fetchMock = answer({ error: { code: 'unavailable', message: 'down' } }, 503);
    await expect(findSimilarIdea({ title: 'a', overview: 'b' }, [])).resolves.toEqual({
      isSimilar: false,
      similarIdeaId: null,
      similarityScore: 0,
      justification: null,
    });
    expect(fetchMock).not.toHaveBeenCalled();
    await expect(findSimilarIdea({ title: 'a', overview: 'b' }, [{ id: 'x', title: 'c', overview: 'd' }])).resolves.toMatchObject({
      isSimilar: false,
    });
    await expect(getChatbotResponse(idea, [], [], 'Hi')).resolves.toEqual({ text: 'down', suggestedTasks: [] });
  });
});
