/**
 * What the resource library does: the writes through the server operations, the AI suggestion
 * list, the per-entry summaries and the research sweep, each with its failure texts.
 */
import { useCallback, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { addResource, deleteResource, deleteResources, toggleResourceUpvote, updateResource } from '../../../core/services/discussionService';
import { generateResourceSuggestions, runResearchSweep, summarizeResourceContent, type ResourceSuggestion } from '../../../core/services/geminiService';
import { useToast } from '../../../core/toast/ToastContext';
import type { Resource, ResourceInput } from '../../../core/types/discussion';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import type { ResourceCategory } from '../../../core/vocabulary';
import type { ResourceForm } from './AddResourceModal';
import { bulkDeleteOutcome, saveFailureText } from './libraryRules';

const COMPONENT = 'ResearchLab';

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : '');

export type LibraryIdea = Pick<Idea, 'id' | 'title' | 'resourcesNeeded' | 'overview' | 'skillsRequired'>;

export function useLibraryActions(idea: LibraryIdea, viewer: Pick<UserProfile, 'id' | 'isAnonymous'> | null) {
  const { addToast } = useToast();
  const [suggestions, setSuggestions] = useState<ResourceSuggestion[]>([]);
  const [suggesting, setSuggesting] = useState(false);
  const [error, setError] = useState('');
  const [summaries, setSummaries] = useState<Record<string, string>>({});
  const [summarizingId, setSummarizingId] = useState<string | null>(null);
  const [sweeping, setSweeping] = useState(false);
  const ideaId = idea.id;
  const viewerId = viewer?.id;
  const isGuest = viewer === null || viewer.isAnonymous === true;

  const upvote = useCallback(
    (resource: Resource) => {
      if (isGuest || viewerId === undefined) {
        addToast('Please sign in to upvote resources.', 'info');
        return;
      }
      toggleResourceUpvote(ideaId, resource.id, viewerId).catch((failure: unknown) => {
        reportError(failure, { component: COMPONENT, function: 'handleUpvote', context: { ideaId, resourceId: resource.id } });
      });
    },
    [addToast, ideaId, isGuest, viewerId],
  );

  const summarize = useCallback(
    async (resource: Resource) => {
      if (summaries[resource.id] !== undefined) return;
      setSummarizingId(resource.id);
      try {
        const summary = await summarizeResourceContent(resource.name, resource.description ?? '');
        setSummaries((current) => ({ ...current, [resource.id]: summary }));
      } catch (failure) {
        reportError(failure, { component: COMPONENT, function: 'handleSummarize', context: { resourceId: resource.id } });
        addToast('Failed to get AI summary.', 'error');
      } finally {
        setSummarizingId(null);
      }
    },
    [addToast, summaries],
  );

  const suggest = async () => {
    setError('');
    setSuggestions([]);
    setSuggesting(true);
    try {
      setSuggestions(await generateResourceSuggestions(idea.title, idea.resourcesNeeded ?? ''));
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleGenerate' });
      setError(messageOf(failure) || 'Failed to get suggestions.');
    } finally {
      setSuggesting(false);
    }
  };

  const sweep = async () => {
    if (viewerId === undefined) return;
    setSweeping(true);
    setError('');
    try {
      const found = await runResearchSweep({ id: idea.id, title: idea.title, overview: idea.overview, skillsRequired: idea.skillsRequired });
      if (found.length === 0) {
        addToast('AI research sweep completed but found no new resources.', 'info');
        return;
      }
      await Promise.all(
        found.map((entry) => {
          const resource: ResourceInput = {
            name: entry.name,
            description: entry.description,
            url: entry.url,
            category: entry.category as ResourceCategory,
            addedBy: viewerId,
            upvotes: [],
            source: 'ai',
            price: entry.price,
            rating: entry.rating,
            availability: entry.availability,
            deliveryTime: entry.deliveryTime,
            marketplace: entry.marketplace,
            imageUrl: (entry as { imageUrl?: string }).imageUrl,
          };
          return addResource(ideaId, resource);
        }),
      );
      addToast(`${found.length} new resources found and added by AI!`, 'success');
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleRunSweep' });
      setError(messageOf(failure) || 'Failed to run AI research sweep.');
      addToast(`Failed to save some resources: ${messageOf(failure)}`, 'error');
    } finally {
      setSweeping(false);
    }
  };

  /** Throws after reporting, so the dialog stays open with the edits. */
  const save = async (form: ResourceForm, resourceId?: string) => {
    try {
      if (resourceId !== undefined) {
        await updateResource(ideaId, resourceId, { name: form.name, url: form.url, description: form.description, category: form.category });
        addToast('Resource updated!', 'success');
      } else {
        await addResource(ideaId, { ...form, addedBy: viewerId, upvotes: [], source: form.source ?? 'user' });
        addToast('Resource added to library!', 'success');
      }
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleSaveResource', context: { form, ideaId } });
      addToast(saveFailureText(failure), 'error');
      throw failure;
    }
  };

  const remove = async (resourceId: string) => {
    try {
      await deleteResource(ideaId, resourceId);
      addToast('Resource deleted.', 'info');
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleDelete', context: { resourceId } });
      addToast('Failed to delete resource.', 'error');
    }
  };

  /** One server write for the whole selection: every resource goes, or none does. */
  const removeMany = async (resourceIds: string[]) => {
    if (resourceIds.length === 0) return;
    let deleted = 0;
    try {
      await deleteResources(ideaId, resourceIds);
      deleted = resourceIds.length;
    } catch (failure) {
      reportError(failure, { component: COMPONENT, function: 'handleBulkDelete', context: { resourceIds } });
    }
    const outcome = bulkDeleteOutcome(deleted, resourceIds.length - deleted);
    addToast(outcome.text, outcome.type);
  };

  return { suggestions, suggesting, error, summaries, summarizingId, sweeping, upvote, summarize, suggest, sweep, save, remove, removeMany };
}
